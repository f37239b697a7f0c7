#pragma once
// The browser's key positions (KeyboardEvent.code) as the PC's set-1 make codes, and the
// character of a press. Free of the browser's headers, so that the native tests check it.
#include "host/key_table.h"

#include <cstdint>
#include <string_view>

namespace zq::host {

// The make code of a key position, 0 for keys the PC keyboard lacks.
std::uint8_t set1_scan_for_code(std::string_view code);

struct DomKeyPress {
    std::string_view code; // KeyboardEvent.code: the position ("KeyA", "Numpad7")
    std::string_view key;  // KeyboardEvent.key: what it means now ("a", "A", "7", "Home")
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The BIOS character of a press. The browser tells no Caps Lock or Num Lock state, but its `key`
// shows their effect: a letter's case against Shift, a keypad key's digit.
std::uint8_t press_character(const DomKeyPress& press, std::uint8_t scan);

} // namespace zq::host
