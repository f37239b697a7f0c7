#pragma once
// The keys of a US keyboard as the PC sees them: set-1 make codes and the character the BIOS
// reports for a press. Both hosts use it, so a script's key is exactly what the window would give.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zq::host {

struct KeyStroke {
    std::uint8_t scan = 0;  // set-1 make code
    std::uint8_t ascii = 0; // BIOS character of the press, 0 for none
};

struct KeyModifiers {
    bool shift = false;
    bool caps_lock = false;
    bool ctrl = false;
    bool alt = false;
};

// The BIOS character of a press of the key with this make code (0 for keys without one).
std::uint8_t bios_character(std::uint8_t scan, KeyModifiers modifiers);

// A script's key: one printable character ("a", "A", "?") or a key name ("Esc", "Enter", "F1",
// "Left", "Hash" …), names case-insensitive. Nothing when there is no such key.
std::optional<KeyStroke> key_from_script(std::string_view text);

} // namespace zq::host
