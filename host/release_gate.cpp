/*
 * Notes when a key, or a button if so configured, goes down, and refuses its release until time
 * has moved past that moment.
 */
#include "host/release_gate.h"

namespace zq::host {

bool ReleaseGate::admit(const InputEvent& event, Nanos now) {
    Nanos* pressed_at = nullptr;
    if (event.kind == InputEvent::Kind::Key)
        pressed_at = &key_pressed_at_[event.scan & 0x7F];
    else if (event.kind == InputEvent::Kind::Button && holds_ == Holds::KeysAndButtons)
        pressed_at = &button_pressed_at_[static_cast<std::size_t>(event.button)];
    if (!pressed_at) return true;
    if (!event.down && *pressed_at >= now) return false;
    // The time of admission, not the event's stamp.
    if (event.down) *pressed_at = now;
    return true;
}

} // namespace zq::host
