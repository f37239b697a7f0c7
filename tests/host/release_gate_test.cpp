// The release of a key or a button waits until the program has looked at its press.
#include "host/release_gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq::host {
namespace {

// A key event as the gate gets it; a release may carry the make code or the break code.
InputEvent key(std::uint8_t scan, bool down) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.scan = scan;
    event.down = down;
    return event;
}

InputEvent button(MouseButton which, bool down) {
    InputEvent event;
    event.kind = InputEvent::Kind::Button;
    event.button = which;
    event.down = down;
    return event;
}

// Has neither a press nor a release, so the gate has nothing to hold it for.
InputEvent move() {
    InputEvent event;
    event.kind = InputEvent::Kind::PointerMove;
    return event;
}

// One call to the gate: the event, the time at which the program looks, and whether the event may
// pass then.
struct Offer {
    InputEvent event;
    Nanos now;
    bool admitted;
};

// A release passes only at a time later than its own press: pressed at 5, it is held at 5 and at 4
// and passes at 6. Presses and pointer moves pass at once, and a release without a press is not
// held. Each key and button has its own press time, so a key pressed at 2 may be released at 5
// although another went down at 5.
TEST(ReleaseGate, AReleaseWaitsForALaterLookThanItsPress) {
    using H = ReleaseGate::Holds;
    // The break code 0x9E in the cases is the first of these with the top bit set: 0x1E + 0x80.
    const auto a = std::uint8_t{0x1E}, b = std::uint8_t{0x30};
    const auto left = MouseButton::Left, right = MouseButton::Right;
    // The Holds value decides whether mouse buttons are held back as well; with Keys alone, a
    // click's release passes at the time of its press.
    const struct {
        const char* name;
        H holds;
        std::vector<Offer> offers;
    } cases[] = {
        {"a keystroke at one time",
         H::Keys,
         {{key(a, true), 5, true}, {key(a, false), 5, false}, {key(a, false), 6, true}}},
        {"a release looked at before its press's time",
         H::Keys,
         {{key(a, true), 5, true}, {key(a, false), 4, false}}},
        {"a release with no press before it", H::Keys, {{key(a, false), 0, true}}},
        {"another key's press holds nothing back",
         H::Keys,
         {{key(a, true), 2, true},
          {key(b, true), 5, true},
          {key(a, false), 5, true},
          {key(b, false), 5, false}}},
        {"a break code finds its make code's press",
         H::Keys,
         {{key(a, true), 5, true}, {key(std::uint8_t{0x9E}, false), 5, false}}},
        {"a quick click, when buttons are held",
         H::KeysAndButtons,
         {{button(left, true), 5, true},
          {button(left, false), 5, false},
          {button(right, false), 5, true},
          {button(left, false), 6, true}}},
        {"a quick click, when only keys are held",
         H::Keys,
         {{button(left, true), 5, true}, {button(left, false), 5, true}}},
        {"a key between a click's press and release",
         H::KeysAndButtons,
         {{button(left, true), 5, true},
          {key(a, true), 6, true},
          {button(left, false), 6, true},
          {key(a, false), 6, false}}},
        {"pointer moves always pass",
         H::KeysAndButtons,
         {{key(a, true), 5, true}, {move(), 5, true}, {move(), 4, true}}},
    };
    for (const auto& c : cases) {
        // A new gate for each case, so no press carries over. Within a case the offers share the
        // gate and their order matters, since a release is judged by the presses admitted before
        // it.
        ReleaseGate gate(c.holds);
        for (std::size_t i = 0; i < c.offers.size(); ++i) {
            const Offer& offer = c.offers[i];
            // A refused release is simply offered again later, as the first case does.
            EXPECT_EQ(gate.admit(offer.event, offer.now), offer.admitted)
                << c.name << ", offer " << i;
        }
    }
}

} // namespace
} // namespace zq::host
