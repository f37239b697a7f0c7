#pragma once
// A quick keystroke or click reaches a host as press and release together. A program that polls
// the keyboard port or the mouse buttons would miss such a press, so the release waits until the
// program has looked at the press: until a later time than the press was handed over, as a
// person's finger stays down long enough for a polling program.
#include "host/host.h"

#include <array>
#include <cstdint>

namespace zq::host {

class ReleaseGate {
  public:
    enum class Holds : std::uint8_t { Keys, KeysAndButtons };

    explicit ReleaseGate(Holds holds) : holds_(holds) {}

    // Whether `event` may be handed to the program at `now`. A press that may is noted, so a
    // caller hands over every event that passes.
    bool admit(const InputEvent& event, Nanos now);

  private:
    Holds holds_;
    std::array<Nanos, 128> key_pressed_at_ = unpressed<128>(); // by make code
    std::array<Nanos, 3> button_pressed_at_ = unpressed<3>();  // by MouseButton

    template <std::size_t N>
    static constexpr std::array<Nanos, N> unpressed() {
        std::array<Nanos, N> at{};
        at.fill(-1);
        return at;
    }
};

} // namespace zq::host
