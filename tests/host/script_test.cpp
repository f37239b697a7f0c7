/*
 * Tests the script language from text to steps and machine settings. parse_script splits the text
 * into two lists, the machine lines and the steps, each entry with its line number;
 * apply_machine_lines then turns the first list into a MachineConfig through a function that knows
 * the settings. Because the numbers are kept, an error found as late as that second stage can
 * still name its line. Bad input ends in a ScriptError whose exact wording is part of what is
 * checked.
 */
#include "host/script.h"
#include "platform/machine_config.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq::host {
namespace {

using Kind = ScriptStep::Kind;

// As the runner does it: the script's machine lines applied by the PC's own settings.
MachineConfig machine_of(std::string_view text) {
    // Runs both stages, so a ScriptError from either one reaches the caller.
    return apply_machine_lines(parse_script(text), apply_machine_setting);
}

// One script with every kind of step, in the spellings that are easy to break: names in mixed
// case, a comment after a step, an optional button and a last line that ends in CR LF.
TEST(Script, ReadsEveryStep) {
    const Script script = parse_script("# a comment line\n"
                                       "\n"
                                       "key a\n"
                                       "key A        # shifted letter\n"
                                       "keydown Esc\n"
                                       "keyup enter\n"
                                       "key F12\n"
                                       "key Hash\n"
                                       "move 639 479\n"
                                       "press right\n"
                                       "release middle\n"
                                       "click 10 20\n"
                                       "click 0 0 right\n"
                                       "wait 12.5\n"
                                       "wait 0.000001\n"
                                       "idle\n"
                                       "shot menu-page\n"
                                       "close\r\n");
    struct Expected {
        Kind kind;
        int line;
    };
    const Expected expected[] = {
        {Kind::Key, 3},      {Kind::Key, 4},    {Kind::KeyDown, 5}, {Kind::KeyUp, 6},
        {Kind::Key, 7},      {Kind::Key, 8},    {Kind::Move, 9},    {Kind::Press, 10},
        {Kind::Release, 11}, {Kind::Click, 12}, {Kind::Click, 13},  {Kind::Wait, 14},
        {Kind::Wait, 15},    {Kind::Idle, 16},  {Kind::Shot, 17},   {Kind::Close, 18}};
    // Stops the test on a wrong count, as the loop and the checks after it index the steps
    // directly.
    ASSERT_EQ(script.steps.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(script.steps[i].kind, expected[i].kind) << "step " << i;
        EXPECT_EQ(script.steps[i].line, expected[i].line) << "step " << i;
    }
    const auto& s = script.steps;
    EXPECT_EQ(s[0].key.scan, 0x1E);
    EXPECT_EQ(s[0].key.ascii, 'a');
    // Same make code as for "a": a script's capital needs no separate Shift step, as the character
    // itself carries the difference.
    EXPECT_EQ(s[1].key.scan, 0x1E);
    EXPECT_EQ(s[1].key.ascii, 'A');
    EXPECT_EQ(s[2].key.scan, 0x01);
    EXPECT_EQ(s[2].key.ascii, 0x1B);
    EXPECT_EQ(s[3].key.scan, 0x1C);
    EXPECT_EQ(s[3].key.ascii, 0x0D);
    EXPECT_EQ(s[4].key.scan, 0x58);
    EXPECT_EQ(s[4].key.ascii, 0);
    // "#" starts a comment, so the character has to be written as Hash. It lies on the key of the
    // digit 3, hence make code 0x04.
    EXPECT_EQ(s[5].key.scan, 0x04);
    EXPECT_EQ(s[5].key.ascii, '#');
    // Scripts give whole pixels and steps keep half pixels, so both numbers double: 639 becomes
    // 1278 and 479 becomes 958.
    EXPECT_EQ(s[6].position, (HalfPixels{1278, 958}));
    EXPECT_EQ(s[7].button, MouseButton::Right);
    EXPECT_EQ(s[8].button, MouseButton::Middle);
    EXPECT_EQ(s[9].position, (HalfPixels{20, 40}));
    // A click that names no button is a left click.
    EXPECT_EQ(s[9].button, MouseButton::Left);
    EXPECT_EQ(s[10].button, MouseButton::Right);
    // Durations are in nanoseconds: 12.5 ms is 12,500,000, and the six decimals of 0.000001 ms
    // reach down to a single one.
    EXPECT_EQ(s[11].duration, 12'500'000);
    EXPECT_EQ(s[12].duration, 1);
    EXPECT_EQ(s[14].name, "menu-page");
}

// Each setting is given as a line of its own, and the result is read back from the finished
// configuration.
TEST(Script, SetsTheMachineBeforeTheSteps) {
    const Script script = parse_script("machine vga=off\n"
                                       "machine mouse=off\n"
                                       "machine xms=on\n"
                                       "machine vesa=off\n"
                                       "machine gus=off\n"
                                       "machine audio=off\n"
                                       "machine xms_kb=300\n"
                                       "machine chip=et4000\n"
                                       "machine window_a=0x05\n"
                                       "idle\n");
    ASSERT_EQ(script.machine.size(), 9u);
    // After parsing, a machine line is still a name and a text value with its line number; it gets
    // its meaning only when it is applied.
    EXPECT_EQ(script.machine[7].line, 8);
    EXPECT_EQ(script.machine[7].name, "chip");
    EXPECT_EQ(script.machine[7].value, "et4000");
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].line, 10);
    const MachineConfig m = apply_machine_lines(script, apply_machine_setting);
    EXPECT_FALSE(m.vga_bios);
    EXPECT_FALSE(m.mouse);
    EXPECT_TRUE(m.xms_driver);
    EXPECT_FALSE(m.vesa);
    EXPECT_FALSE(m.ultrasound);
    EXPECT_FALSE(m.audio);
    EXPECT_EQ(m.xms_free_kb, 300u);
    EXPECT_EQ(m.svga_chip, SvgaChip::TsengEt4000);
    EXPECT_EQ(m.vesa_window_a_attributes, 0x05);
    // The byte may be written in decimal as well as in hexadecimal with 0x.
    EXPECT_EQ(machine_of("machine window_a=7").vesa_window_a_attributes, 7);
    // A setting that the script does not mention keeps the default of MachineConfig.
    EXPECT_EQ(machine_of("").xms_free_kb, MachineConfig{}.xms_free_kb);
}

TEST(Script, NamesTheLineAndTheReasonOfABadLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 3", "line 1: unknown step \"jump\""},
        {"idle\nkey", "line 2: usage: key C (a character or a key name such as Esc, Enter, F1)"},
        {"key #", "line 1: usage: key C (a character or a key name such as Esc, Enter, F1)"},
        {"key Escc", "line 1: no key \"Escc\""},
        {"key a b", "line 1: usage: key C (a character or a key name such as Esc, Enter, F1)"},
        {"move 10", "line 1: usage: move X Y"},
        {"move 640 0", "line 1: X must be 0 to 639, not \"640\""},
        {"move 0 480", "line 1: Y must be 0 to 479, not \"480\""},
        {"move -1 0", "line 1: X must be 0 to 639, not \"-1\""},
        {"move 1.5 0", "line 1: X must be 0 to 639, not \"1.5\""},
        {"press", "line 1: usage: press left|right|middle"},
        {"press up", "line 1: no mouse button \"up\" (left, right or middle)"},
        {"click 1 2 both", "line 1: no mouse button \"both\" (left, right or middle)"},
        {"wait", "line 1: usage: wait MS"},
        {"wait soon", "line 1: wait needs milliseconds (e.g. 250 or 12.5), not \"soon\""},
        {"wait -5", "line 1: wait needs milliseconds (e.g. 250 or 12.5), not \"-5\""},
        {"wait 1.", "line 1: wait needs milliseconds (e.g. 250 or 12.5), not \"1.\""},
        {"wait 1.0000001", "line 1: wait needs milliseconds (e.g. 250 or 12.5), not \"1.0000001\""},
        {"idle now", "line 1: idle takes nothing after it"},
        {"shot", "line 1: usage: shot NAME"},
        {"shot ../x", "line 1: shot needs a plain file name without a folder, not \"../x\""},
        {"shot ..", "line 1: shot needs a plain file name without a folder, not \"..\""},
        {"idle\nmachine vga=off", "line 2: machine settings come before every other step"},
        {"machine vga", "line 1: usage: machine NAME=VALUE"},
        {"machine vga=yes", "line 1: vga must be on or off, not \"yes\""},
        {"machine colour=on", "line 1: no machine setting \"colour\""},
        {"machine chip=s3", "line 1: no chip \"s3\" (none, trident, paradise, ahead, et4000, "
                            "et3000, realtek)"},
        {"machine xms_kb=lots", "line 1: xms_kb must be a number of KB, not \"lots\""},
        {"machine window_a=256",
         "line 1: window_a must be a byte (0 to 255 or 0x00 to 0xFF), not \"256\""},
        {"machine gus=off\n\nmachine chip=s3", "line 3: no chip \"s3\" (none, trident, paradise, "
                                               "ahead, et4000, et3000, realtek)"},
    };
    for (const auto& c : cases) {
        try {
            // The result is not needed: each of these texts has to throw, whether in parsing or in
            // applying, and one that gets through is reported as accepted.
            machine_of(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), c.error) << "for: " << c.text;
        }
    }
}

// A file that cannot be read is reported as the same ScriptError as a bad line, so a caller needs
// one handler for both.
TEST(Script, AMissingFileIsAClearError) {
    const auto path = std::filesystem::path(testing::TempDir()) / "no-such-script.txt";
    try {
        load_script(path);
        ADD_FAILURE() << "a missing script loaded";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(std::string(e.what()), "cannot read script " + path.string());
    }
}

} // namespace
} // namespace zq::host
