/*
 * Checks that three sources of keys agree on one pair of values, a set 1 make code and the
 * character that goes with it. Script text gives both at once, while an SDL key position is first
 * turned into a make code and then, with the modifier state, into a character. For the plain
 * letters, the script's answer is also compared with what the make code gives without modifiers. A
 * make code of 0 means that the key has no counterpart, and a character of 0 that the key types
 * none.
 */
#include "host/key_table.h"
#include "host/sdl_keys.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

TEST(Keys, TheBiosCharacterFollowsShiftCapsAndCtrl) {
    const struct {
        std::uint8_t scan;
        KeyModifiers mods;
        std::uint8_t ascii;
    } cases[] = {
        {0x1E, {}, 'a'},
        {0x1E, {.shift = true}, 'A'},
        {0x1E, {.caps_lock = true}, 'A'},
        {0x1E, {.shift = true, .caps_lock = true}, 'a'},
        {0x02, {.caps_lock = true}, '1'},
        {0x02, {.shift = true}, '!'},
        {0x28, {.shift = true}, '"'},
        {0x35, {}, '/'},
        {0x1C, {}, 0x0D},
        {0x01, {}, 0x1B},
        {0x0E, {}, 0x08},
        {0x0F, {}, 0x09},
        {0x39, {.shift = true}, ' '},
        {0x17, {.ctrl = true}, 0x09},
        {0x17, {.alt = true}, 0},
        {0x3B, {}, 0},
        {0x48, {.shift = true}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bios_character(c.scan, c.mods), c.ascii) << "scan " << int(c.scan);
}

// Key names match in any case, as "enter" and "f10" show, but a single character keeps its own:
// "i" and "I" share a make code and differ in the character.
TEST(Keys, ScriptKeysAreWhatTheKeyboardGives) {
    const struct {
        const char* text;
        std::uint8_t scan;
        std::uint8_t ascii;
    } cases[] = {
        {"i", 0x17, 'i'},  {"I", 0x17, 'I'},    {"n", 0x31, 'n'},          {"?", 0x35, '?'},
        {"1", 0x02, '1'},  {"ESC", 0x01, 0x1B}, {"enter", 0x1C, 0x0D},     {"Space", 0x39, ' '},
        {"F1", 0x3B, 0},   {"f10", 0x44, 0},    {"F11", 0x57, 0},          {"Left", 0x4B, 0},
        {"Down", 0x50, 0}, {"Tab", 0x0F, 0x09}, {"Backspace", 0x0E, 0x08},
    };
    for (const auto& c : cases) {
        const auto key = key_from_script(c.text);
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(key->scan, c.scan) << c.text;
        EXPECT_EQ(key->ascii, c.ascii) << c.text;
        // The window gives the same make code and, for characters, the same character.
        if (c.ascii >= 'a' && c.ascii <= 'z') {
            // Only lower-case letters are compared, as a capital would need Shift among the
            // modifiers.
            EXPECT_EQ(bios_character(key->scan, {}), c.ascii) << c.text;
        }
    }
    for (const char* bad : {"", "F13", "ö", "Escape!", "ab"})
        EXPECT_FALSE(key_from_script(bad)) << bad;
}

// The keypad's 4 shares its make code with the left arrow, and Num Lock decides whether it types a
// character; the keypad's minus types one either way.
TEST(Keys, SdlKeyPositionsBecomeSet1Codes) {
    const struct {
        SDL_Scancode sdl;
        SDL_Keymod mods;
        std::uint8_t scan;
        std::uint8_t ascii;
    } cases[] = {
        {SDL_SCANCODE_A, KMOD_NONE, 0x1E, 'a'},
        {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E, 'A'},
        {SDL_SCANCODE_A, KMOD_CAPS, 0x1E, 'A'},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x01, 0x1B},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C, 0x0D},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C, 0x0D},
        {SDL_SCANCODE_LEFT, KMOD_NONE, 0x4B, 0},
        {SDL_SCANCODE_KP_4, KMOD_NONE, 0x4B, 0},
        {SDL_SCANCODE_KP_4, KMOD_NUM, 0x4B, '4'},
        {SDL_SCANCODE_KP_MINUS, KMOD_NONE, 0x4A, '-'},
        {SDL_SCANCODE_F12, KMOD_NONE, 0x58, 0},
        {SDL_SCANCODE_SLASH, KMOD_RSHIFT, 0x35, '?'},
        {SDL_SCANCODE_LGUI, KMOD_NONE, 0, 0},
    };
    for (const auto& c : cases) {
        const std::uint8_t scan = set1_scan(c.sdl);
        EXPECT_EQ(scan, c.scan) << SDL_GetScancodeName(c.sdl);
        // Without a make code there is no key press to ask a character for.
        if (scan) {
            EXPECT_EQ(press_character(c.sdl, scan, c.mods), c.ascii) << SDL_GetScancodeName(c.sdl);
        }
    }
}

} // namespace
} // namespace zq::host
