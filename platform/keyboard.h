#pragma once
// The keyboard: the BIOS's 16-key buffer behind INT 16h, and the keyboard controller's data port
// 60h, which holds the last set-1 scan code the keyboard sent (a make code, or a break code with
// bit 7 set). Every key pressed reaches both, as on the real machine.
#include "platform/detail/machine.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zq {

inline constexpr std::uint16_t keyboard_data_port = 0x60;

struct BiosKey {
    std::uint8_t scan = 0;
    std::uint8_t ascii = 0;
    std::uint16_t ax() const { return static_cast<std::uint16_t>(scan << 8 | ascii); }
};

class Keyboard final : public InputSink {
  public:
    static constexpr std::size_t buffer_size = 16;

    explicit Keyboard(Machine& machine);

    // INT 16h AH=00h: the next key from the buffer, waiting for one while it is empty.
    BiosKey read_key();
    // INT 16h AH=01h: the next key, left in the buffer; nothing when it is empty.
    std::optional<BiosKey> check_key();
    // IN AL, 60h.
    std::uint8_t read_port();

    void take(const host::InputEvent& event) override;

  private:
    Machine& machine_;
    std::array<BiosKey, buffer_size> buffer_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t arrivals_ = 0; // keys stored so far, for the poll rule
    std::uint8_t port_ = 0;
    std::uint64_t port_changes_ = 0;
    std::uint64_t port_seen_ = ~std::uint64_t{0};
};

} // namespace zq
