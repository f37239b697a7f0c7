#pragma once
// The window's sound on its way to the device: a ring of a fixed size, written by the program's
// thread and read by the device's, each under the device's lock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zq::host {

class SoundRing {
  public:
    // Half a second of 48 kHz stereo: twice the most the window lets queue up.
    static constexpr std::size_t capacity = 96'000;

    std::size_t size() const { return size_; }
    // Appends what fits; returns how much did.
    std::size_t push(std::span<const std::uint8_t> bytes);
    // Appends `count` bytes of silence, as far as they fit.
    void push_silence(std::size_t count);
    // Moves the oldest bytes into `out`, as many as there are; returns how many.
    std::size_t pull(std::span<std::uint8_t> out);
    void clear() { size_ = 0; }

  private:
    template <class Fill>
    std::size_t append(std::size_t count, Fill fill);

    std::array<std::uint8_t, capacity> bytes_{};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace zq::host
