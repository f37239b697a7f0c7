#pragma once
// SDL's key positions as the PC's set-1 make codes, and the character of a press.
#include "host/key_table.h"

#include <SDL_keyboard.h>

namespace zq::host {

// The make code of a key position, 0 for keys the PC keyboard lacks.
std::uint8_t set1_scan(SDL_Scancode key);

// The BIOS character of a press, with SDL's modifier state.
std::uint8_t press_character(SDL_Scancode key, std::uint8_t scan, SDL_Keymod modifiers);

} // namespace zq::host
