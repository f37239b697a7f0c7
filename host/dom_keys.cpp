/*
 * Finds the set-1 make code for a browser key position and works out the character that a press
 * types. Keypad presses are answered from the browser's key text alone. For other keys the Caps
 * Lock state is inferred from that text, and bios_character then decides from scan code and
 * modifiers. press_character does not look the scan code up itself, so the caller has to supply
 * it.
 */
#include "host/dom_keys.h"

#include <algorithm>
#include <array>

namespace zq::host {

namespace {

struct DomKey {
    std::string_view code;
    std::uint8_t scan;
};

// Positions may share a make code, as Home and Numpad7 do with 0x47, so the table can be searched
// from name to code but not back. The size in the type must grow with the rows: one row too many
// does not compile, and a missing row leaves an entry with an empty name and code 0.
constexpr std::array<DomKey, 102> dom_keys{{
    {"Escape", 0x01},
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"KeyQ", 0x10},
    {"KeyW", 0x11},
    {"KeyE", 0x12},
    {"KeyR", 0x13},
    {"KeyT", 0x14},
    {"KeyY", 0x15},
    {"KeyU", 0x16},
    {"KeyI", 0x17},
    {"KeyO", 0x18},
    {"KeyP", 0x19},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", 0x1C},
    {"ControlLeft", 0x1D},
    {"ControlRight", 0x1D},
    {"KeyA", 0x1E},
    {"KeyS", 0x1F},
    {"KeyD", 0x20},
    {"KeyF", 0x21},
    {"KeyG", 0x22},
    {"KeyH", 0x23},
    {"KeyJ", 0x24},
    {"KeyK", 0x25},
    {"KeyL", 0x26},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"ShiftLeft", 0x2A},
    {"Backslash", 0x2B},
    {"IntlHash", 0x2B},
    {"KeyZ", 0x2C},
    {"KeyX", 0x2D},
    {"KeyC", 0x2E},
    {"KeyV", 0x2F},
    {"KeyB", 0x30},
    {"KeyN", 0x31},
    {"KeyM", 0x32},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"ShiftRight", 0x36},
    {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38},
    {"AltRight", 0x38},
    {"Space", 0x39},
    {"CapsLock", 0x3A},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"NumLock", 0x45},
    {"ScrollLock", 0x46},
    {"Home", 0x47},
    {"Numpad7", 0x47},
    {"ArrowUp", 0x48},
    {"Numpad8", 0x48},
    {"PageUp", 0x49},
    {"Numpad9", 0x49},
    {"NumpadSubtract", 0x4A},
    {"ArrowLeft", 0x4B},
    {"Numpad4", 0x4B},
    {"Numpad5", 0x4C},
    {"ArrowRight", 0x4D},
    {"Numpad6", 0x4D},
    {"NumpadAdd", 0x4E},
    {"End", 0x4F},
    {"Numpad1", 0x4F},
    {"ArrowDown", 0x50},
    {"Numpad2", 0x50},
    {"PageDown", 0x51},
    {"Numpad3", 0x51},
    {"Insert", 0x52},
    {"Numpad0", 0x52},
    {"Delete", 0x53},
    {"NumpadDecimal", 0x53},
    {"F11", 0x57},
    {"F12", 0x58},
    {"NumpadEnter", 0x1C},
    {"NumpadDivide", 0x35},
    {"IntlBackslash", 0x56},
    {"IntlRo", 0x35},
}};

constexpr std::string_view keypad_prefix = "Numpad";

// ASCII letters only, whatever the locale, since the case test in press_character relies on ASCII
// order.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::uint8_t set1_scan_for_code(std::string_view code) {
    // The match is exact and case-sensitive. No name appears twice, so the order of the rows does
    // not affect the result.
    const auto it = std::find_if(dom_keys.begin(), dom_keys.end(),
                                 [code](const DomKey& k) { return k.code == code; });
    return it == dom_keys.end() ? 0 : it->scan;
}

std::uint8_t press_character(const DomKeyPress& press, std::uint8_t scan) {
    // A keypad key types what the browser says it means: a digit or an operator with Num Lock
    // on, nothing as an arrow or Home.
    if (press.code.starts_with(keypad_prefix)) {
        // Ctrl or Alt silences the whole keypad, Enter included, so this test has to precede the
        // others.
        if (press.ctrl || press.alt) return 0;
        // "Enter" is a key name of five characters, which the length test below would turn into 0.
        if (press.key == "Enter") return '\r';
        // A single character is typed as it is, so "7" gives '7', while names such as "Home" are
        // longer and give 0.
        return press.key.size() == 1 ? static_cast<std::uint8_t>(press.key[0]) : 0;
    }
    const bool letter = press.key.size() == 1 && is_letter(press.key[0]);
    // In ASCII the capitals come before the small letters, so for a known letter this comparison
    // is enough.
    const bool upper = letter && press.key[0] <= 'Z';
    // A letter whose case does not follow Shift means Caps Lock is on: "A" without Shift and "a"
    // with Shift both set it, "A" with Shift does not. Other keys show no such effect and report
    // it as off.
    const KeyModifiers mods{.shift = press.shift,
                            .caps_lock = letter && upper != press.shift,
                            .ctrl = press.ctrl,
                            .alt = press.alt};
    return bios_character(scan, mods);
}

} // namespace zq::host
