/*
 * Fills in InputEvent values for keys, pointer moves and buttons; fields that a kind does not use
 * keep their defaults.
 */
#pragma once
// The input events that the hosts make, each in one place.
#include "host/geometry.h"
#include "host/host.h"

namespace zq::host {

inline InputEvent key_event(std::uint8_t scan, std::uint8_t ascii, bool down) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.down = down;
    event.scan = scan;
    // A release carries no character, whatever the caller passes.
    event.ascii = down ? ascii : 0;
    return event;
}

inline InputEvent pointer_move_event(HalfPixels at) {
    InputEvent event;
    event.kind = InputEvent::Kind::PointerMove;
    event.x2 = at.x2;
    event.y2 = at.y2;
    return event;
}

inline InputEvent button_event(MouseButton button, bool down, HalfPixels at) {
    // A button carries its position too, in the half pixels of a move.
    InputEvent event = pointer_move_event(at);
    event.kind = InputEvent::Kind::Button;
    event.down = down;
    event.button = button;
    return event;
}

} // namespace zq::host
