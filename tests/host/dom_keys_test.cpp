#include "host/dom_keys.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

// The browser's key positions give the window's make codes, and its `key` stands in for the lock
// states it does not report.
TEST(DomKeys, KeyPositionsBecomeSet1CodesAndTheirCharacters) {
    const struct {
        DomKeyPress press;
        std::uint8_t scan;
        std::uint8_t ascii;
    } cases[] = {
        {{.code = "KeyA", .key = "a"}, 0x1E, 'a'},
        {{.code = "KeyA", .key = "A", .shift = true}, 0x1E, 'A'},
        {{.code = "KeyA", .key = "A"}, 0x1E, 'A'},                // Caps Lock
        {{.code = "KeyA", .key = "a", .shift = true}, 0x1E, 'a'}, // Caps Lock and Shift
        {{.code = "KeyA", .key = "a", .ctrl = true}, 0x1E, 0x01},
        {{.code = "Digit3", .key = "#", .shift = true}, 0x04, '#'},
        {{.code = "Escape", .key = "Escape"}, 0x01, 0x1B},
        {{.code = "Enter", .key = "Enter"}, 0x1C, 0x0D},
        {{.code = "NumpadEnter", .key = "Enter"}, 0x1C, 0x0D},
        {{.code = "Numpad4", .key = "4"}, 0x4B, '4'},       // Num Lock on
        {{.code = "Numpad4", .key = "ArrowLeft"}, 0x4B, 0}, // Num Lock off
        {{.code = "NumpadSubtract", .key = "-"}, 0x4A, '-'},
        {{.code = "ArrowLeft", .key = "ArrowLeft"}, 0x4B, 0},
        {{.code = "F10", .key = "F10"}, 0x44, 0},
        {{.code = "Slash", .key = "?", .shift = true}, 0x35, '?'},
        {{.code = "Space", .key = " "}, 0x39, ' '},
        {{.code = "MetaLeft", .key = "Meta"}, 0, 0},
        {{.code = "", .key = "Unidentified"}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::uint8_t scan = set1_scan_for_code(c.press.code);
        EXPECT_EQ(scan, c.scan) << c.press.code;
        if (scan) {
            EXPECT_EQ(press_character(c.press, scan), c.ascii) << c.press.code;
        }
    }
}

} // namespace
} // namespace zq::host
