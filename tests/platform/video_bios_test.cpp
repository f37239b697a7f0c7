/*
 * Checks what the emulated video BIOS leaves behind after its calls: display memory, window base,
 * DAC colours, cursor, character cells and the rendered frame. Mode setting and scrolling run as
 * parameterised suites, so one test body covers several modes; the other tests drive one call or a
 * short sequence. Output made through DOS or teletype is checked twice, on the emulated screen and
 * in the host's console text. A test that needs other settings calls start(config) and then
 * reaches the machine through pc() again.
 */
#include "pc_fixture.h"

#include <functional>

namespace zq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The table is flat, three components to a colour: entry 14h (20) is bytes 60, 61 and 62.
std::array<std::uint8_t, 3> entry(const DacTable& dac, int i) {
    return {dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]};
}
using Rgb = std::array<std::uint8_t, 3>;

struct ModeCase {
    const char* name;
    // The call under test, held as a function because the modes are reached through three
    // different BIOS entry points.
    std::function<void(Pc&)> set;
    int width;
    int height;
    // The picture height over a 16-line cell, rounded down: 200 lines give 12 rows, 480 give 30.
    int text_rows;
    // Chooses which set of DAC colours the test expects: the 256-colour table or the 16 text
    // colours.
    bool vga_palette;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ModeSetTest : public PcTest, public ::testing::WithParamInterface<ModeCase> {};

// Every piece of state checked for a reset is first moved off its reset value, so a mode set that
// skipped one would fail here.
TEST_P(ModeSetTest, ClearsMemoryLoadsStandardColoursAndShowsBankZero) {
    const ModeCase& c = GetParam();
    Vga& vga = pc().vga();
    // The byte goes through the window into the third bank, which shows that the clear reaches
    // beyond the bank at address zero.
    vga.set_window_base(2 * Vga::window_size);
    vga.write_window(100, 0x77);
    // Leaves a colour unfinished, with one of its three components written and the write index
    // away from 0.
    pc().out(dac_write_index_port, 0x14);
    pc().out(dac_data_port, 9);
    pc().out(dac_read_index_port, 3);
    pc().video_bios().refresh_control(1);
    pc().video_bios().set_cursor(5, 5);

    c.set(pc());

    // Read from display memory directly, because the window is back on bank zero by now.
    EXPECT_EQ(vga.memory()[2 * Vga::window_size + 100], 0);
    EXPECT_EQ(vga.window_base(), 0u);
    EXPECT_TRUE(vga.refresh_on());
    EXPECT_EQ(vga.dac_write_index(), 0);
    EXPECT_EQ(vga.dac_read_index(), 0);
    EXPECT_EQ(pc().in(dac_read_index_port), 0);
    EXPECT_EQ(pc().video_bios().cursor().row, 0);
    EXPECT_EQ(pc().video_bios().cursor().column, 0);
    EXPECT_EQ(vga.mode().text_rows, c.text_rows);
    const host::Frame f = vga.frame();
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    const DacTable& dac = vga.dac();
    // Entry 14h tells the two tables apart: a dark grey in the 256-colour table, brown among the
    // text colours.
    if (c.vga_palette) {
        EXPECT_EQ(entry(dac, 0x06), (Rgb{42, 21, 0}));
        EXPECT_EQ(entry(dac, 0x0F), (Rgb{63, 63, 63}));
        EXPECT_EQ(entry(dac, 0x14), (Rgb{14, 14, 14})); // the grey ramp
        EXPECT_EQ(entry(dac, 0x20), (Rgb{0, 0, 63}));   // the first colour wheel
        EXPECT_EQ(entry(dac, 0x23), (Rgb{47, 0, 63}));
        EXPECT_EQ(entry(dac, 0x2C), (Rgb{63, 63, 0}));
        EXPECT_EQ(entry(dac, 0x35), (Rgb{0, 47, 63}));
        // Each wheel has 24 hues, so the fourth starts at 20h + 3 * 24 = 68h. Nine wheels end at
        // 20h + 9 * 24 - 1 = F7h, and F8h is black again.
        EXPECT_EQ(entry(dac, 0x68), (Rgb{0, 0, 28}));   // the fourth wheel, darker
        EXPECT_EQ(entry(dac, 0xF7), (Rgb{11, 12, 16})); // the last wheel's last hue
        EXPECT_EQ(entry(dac, 0xF8), (Rgb{0, 0, 0}));
    } else {
        // The 16 text colours sit at the attribute-mapped entries 0–5, 14h, 7, 38h–3Fh.
        EXPECT_EQ(entry(dac, 0x14), (Rgb{42, 21, 0}));
        EXPECT_EQ(entry(dac, 0x07), (Rgb{42, 42, 42}));
        EXPECT_EQ(entry(dac, 0x38), (Rgb{21, 21, 21}));
        EXPECT_EQ(entry(dac, 0x3E), (Rgb{63, 63, 21}));
        EXPECT_EQ(entry(dac, 0x3F), (Rgb{63, 63, 63}));
    }
}

// The case names become part of the test names, so they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSetTest,
    ::testing::Values(
        ModeCase{"text", [](Pc& pc) { pc.video_bios().set_mode(0x03); }, 720, 400, 25, false},
        ModeCase{"vga16", [](Pc& pc) { pc.video_bios().set_mode(0x12); }, 640, 480, 30, false},
        ModeCase{"mcga", [](Pc& pc) { pc.video_bios().set_mode(0x13); }, 320, 200, 12, true},
        ModeCase{"paradise", [](Pc& pc) { pc.video_bios().set_mode(0x5F); }, 640, 480, 30, true},
        ModeCase{"vesa101", [](Pc& pc) { pc.video_bios().vesa_set_mode(0x101); }, 640, 480, 30,
                 true},
        ModeCase{"vesa100", [](Pc& pc) { pc.video_bios().vesa_set_mode(0x100); }, 640, 400, 25,
                 true},
        ModeCase{"video7", [](Pc& pc) { pc.video_bios().video7_set_mode(0x67); }, 640, 480, 30,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The keep-memory flag is bit 7 for the plain call (93h is 13h with 80h added) and bit 15 for the
// VESA call (8101h is 101h with 8000h added). The last set, without the flag, shows that the byte
// would otherwise have been cleared.
TEST_F(PcTest, ModeSetWithBitSevenKeepsDisplayMemory) {
    pc().video_bios().set_mode(0x13);
    pc().vga().write_window(10, 0x42);
    pc().video_bios().set_mode(0x93);
    EXPECT_EQ(pc().vga().read_window(10), 0x42);
    pc().video_bios().vesa_set_mode(0x8101);
    EXPECT_EQ(pc().vga().read_window(10), 0x42);
    pc().video_bios().set_mode(0x13);
    EXPECT_EQ(pc().vga().read_window(10), 0x00);
}

// The unknown mode has to be turned down before anything is touched: both the mode number and the
// memory byte survive.
TEST_F(PcTest, AModeTheBiosLacksChangesNothing) {
    pc().video_bios().set_mode(0x13);
    pc().vga().write_window(10, 0x42);
    pc().video_bios().set_mode(0x6A);
    EXPECT_EQ(pc().vga().mode().number, 0x13);
    EXPECT_EQ(pc().vga().read_window(10), 0x42);
}

TEST_F(PcTest, TeletypeHandlesCarriageReturnLineFeedBackspaceAndBell) {
    VideoBios& bios = pc().video_bios();
    // C and D leave the cursor at column 2, the backspace takes it to 1, E overwrites D and brings
    // it back to 2. The bell moves nothing.
    for (std::uint8_t c : bytes("AB\r\nCD\bE\a")) bios.teletype(c, 7);
    const Vga& vga = pc().vga();
    EXPECT_EQ(vga.character_at(0, 0), 'A');
    EXPECT_EQ(vga.character_at(0, 1), 'B');
    EXPECT_EQ(vga.character_at(1, 0), 'C');
    EXPECT_EQ(vga.character_at(1, 1), 'E'); // the backspace stepped back over D
    EXPECT_EQ(bios.cursor().row, 1);
    EXPECT_EQ(bios.cursor().column, 2);
    // The console text only grows: the carriage return, backspace and bell are not passed on, so D
    // stays although the screen lost it.
    EXPECT_EQ(host().console_text, "AB\nCDE");
}

// Eighty characters fill row 0; the 81st lands in column 0 of row 1 and leaves the cursor at
// column 1.
TEST_F(PcTest, TeletypeWrapsAtColumn80) {
    for (int i = 0; i < 81; ++i) pc().video_bios().teletype('x', 7);
    EXPECT_EQ(pc().video_bios().cursor().row, 1);
    EXPECT_EQ(pc().video_bios().cursor().column, 1);
    EXPECT_EQ(pc().vga().character_at(1, 0), 'x');
}

struct ScrollCase {
    std::uint8_t mode;
    int rows;
};
void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << "mode " << std::hex << int(c.mode);
}

class ScrollTest : public PcTest, public ::testing::WithParamInterface<ScrollCase> {};

// Only the last line feed comes on the bottom row, so the screen scrolls exactly once: 'a' is
// lost, 'b' tops the screen and the last letter stands one row above the bottom. With 30 rows the
// letters run past 'z' up to '~', still one printable byte each.
TEST_P(ScrollTest, ALineFeedOnTheBottomRowScrollsUp) {
    const auto [mode, rows] = GetParam();
    VideoBios& bios = pc().video_bios();
    bios.set_mode(mode);
    for (int line = 0; line < rows; ++line) {
        bios.teletype(static_cast<std::uint8_t>('a' + line), 7);
        bios.teletype('\r', 7);
        bios.teletype('\n', 7);
    }
    EXPECT_EQ(pc().vga().character_at(0, 0), 'b');
    EXPECT_EQ(pc().vga().character_at(rows - 2, 0), 'a' + rows - 1);
    EXPECT_EQ(pc().vga().character_at(rows - 1, 0), ' ');
    EXPECT_EQ(bios.cursor().row, rows - 1);
}

INSTANTIATE_TEST_SUITE_P(TextModes, ScrollTest,
                         ::testing::Values(ScrollCase{0x03, 25}, ScrollCase{0x12, 30}));

// The cell keeps the code page byte E9h while the console gets its UTF-8 form. The later single
// character continues at the cursor the string left, row 1, column 0.
TEST_F(PcTest, DosStringOutputStopsAtTheDollarAndMirrorsUtf8) {
    const Bytes text = {'O', 'K', ' ', 0x82, 0xE9, '\r', '\n', '$', 'n', 'o'};
    pc().dos().write_string(text);
    EXPECT_EQ(host().console_text, "OK \xC3\xA9\xCE\x98\n"); // é, Θ
    EXPECT_EQ(pc().vga().character_at(0, 4), 0xE9);
    EXPECT_EQ(pc().video_bios().cursor().row, 1);
    pc().dos().write_character('!');
    EXPECT_EQ(pc().vga().character_at(1, 0), '!');
}

TEST_F(PcTest, WriteStringUsesTheColourAndMovesTheCursorOnlyWhenAsked) {
    VideoBios& bios = pc().video_bios();
    bios.set_mode(0x12);
    // Bit 0 of the first argument asks for the cursor to move. "Hi" starts at row 1, column 19;
    // the line feed goes down a row, the carriage return to column 0, and "Yo" ends with the
    // cursor at row 2, column 2.
    bios.write_string(0x01, 0x03, 1, 19, bytes("Hi\n\rYo"));
    EXPECT_EQ(pc().vga().character_at(1, 19), 'H');
    EXPECT_EQ(pc().vga().attribute_at(1, 19), 0x03);
    EXPECT_EQ(pc().vga().character_at(2, 1), 'o');
    EXPECT_EQ(bios.cursor().row, 2);
    EXPECT_EQ(bios.cursor().column, 2);
    bios.write_string(0x00, 0x04, 10, 0, bytes("Z"));
    EXPECT_EQ(pc().vga().attribute_at(10, 0), 0x04);
    EXPECT_EQ(bios.cursor().row, 2);
    // In mode 12h the cell shows in its colour through the palette registers.
    const host::Frame f = pc().vga().frame();
    // The top left pixel of the cell at row 1, column 19: 16 lines down and 152 pixels across.
    EXPECT_EQ(f.pixels[(1 * 16) * 640 + 19 * 8], 0x03);
}

TEST_F(PcTest, TeletypeInTextModeKeepsTheCellsAttribute) {
    VideoBios& bios = pc().video_bios();
    // Written without moving the cursor, so the Q falls on the first of these two cells and its
    // colour 07h must lose to 1Eh.
    bios.write_string(0x00, 0x1E, 0, 0, bytes("  "));
    bios.teletype('Q', 0x07);
    EXPECT_EQ(pc().vga().attribute_at(0, 0), 0x1E);
}

TEST_F(PcTest, DisplayCombinationAnswersOnlyWithAVgaBios) {
    const DisplayCombination vga = pc().video_bios().display_combination();
    // AL repeats the function number when the call is supported; the low byte of BX, 08h, is a VGA
    // with a colour display.
    EXPECT_EQ(vga.al, 0x1A);
    EXPECT_EQ(vga.bx, 0x0008);
    MachineConfig config;
    config.vga_bios = false;
    start(config);
    EXPECT_NE(pc().video_bios().display_combination().al, 0x1A);
}

TEST_F(PcTest, VesaModeInformationReportsTheWindow) {
    MachineConfig config;
    config.vesa_window_a_attributes = 0x03;
    start(config);
    std::array<std::uint8_t, 256> block{};
    // Filled with a non-zero value so that the zero at the last byte proves the call wrote it.
    block.fill(0xEE);
    ASSERT_EQ(pc().video_bios().vesa_mode_information(0x100, block), vesa_ok);
    EXPECT_EQ(block[2], 0x03);
    EXPECT_EQ(block[4] | block[5] << 8, 64); // granularity, KB
    EXPECT_EQ(block[6] | block[7] << 8, 64); // window size, KB
    EXPECT_EQ(block[8] | block[9] << 8, 0xA000);
    EXPECT_EQ(block[0x14] | block[0x15] << 8, 400);
    EXPECT_EQ(block[0x19], 8);
    EXPECT_EQ(block[0xFF], 0);
    ASSERT_EQ(pc().video_bios().vesa_mode_information(0x101, block), vesa_ok);
    EXPECT_EQ(block[0x14] | block[0x15] << 8, 480);
    EXPECT_EQ(pc().video_bios().vesa_mode_information(0x105, block), vesa_failed);
}

TEST_F(PcTest, WithoutVesaTheExtensionsLeaveAxAlone) {
    MachineConfig config;
    config.vesa = false;
    start(config);
    std::array<std::uint8_t, 256> block{};
    // The low byte is the function number from the caller's AX, not the 4Fh that marks a supported
    // VESA call.
    EXPECT_EQ(pc().video_bios().vesa_current_mode().ax & 0xFF, 0x03);
    EXPECT_EQ(pc().video_bios().vesa_mode_information(0x100, block), 0x4F01);
    EXPECT_EQ(pc().video_bios().vesa_set_mode(0x101), 0x4F02);
    EXPECT_EQ(pc().vga().mode().number, 0x03);
}

TEST_F(PcTest, VesaCurrentModeAndWindowControlInGranularityUnits) {
    MachineConfig config;
    config.vesa_window_granularity_kb = 4;
    start(config);
    VideoBios& bios = pc().video_bios();
    ASSERT_EQ(bios.vesa_set_mode(0x101), vesa_ok);
    EXPECT_EQ(bios.vesa_current_mode().ax, vesa_ok);
    EXPECT_EQ(bios.vesa_current_mode().bx, 0x101);
    // Positions count in granularity units: 16 units of 4 KB put the window at 64 KB, and reading
    // back gives 16, not a byte address.
    EXPECT_EQ(bios.vesa_window_control(0, 0, 16).ax, vesa_ok);
    EXPECT_EQ(pc().vga().window_base(), 64u * 1024);
    EXPECT_EQ(bios.vesa_window_control(1, 0, 0).dx, 16);
    EXPECT_EQ(bios.vesa_window_control(0, 1, 0).ax, vesa_failed); // no window B
}

TEST_F(PcTest, RefreshControlBlanksTheDisplayAndKeepsMemory) {
    VideoBios& bios = pc().video_bios();
    bios.set_mode(0x13);
    EXPECT_EQ(bios.refresh_control(1), 0x12);
    EXPECT_FALSE(pc().vga().refresh_on());
    // Written while the display is off; the frame shows it once refresh is on again.
    pc().vga().write_window(0, 9);
    EXPECT_EQ(bios.refresh_control(0), 0x12);
    EXPECT_TRUE(pc().vga().refresh_on());
    EXPECT_EQ(pc().vga().frame().pixels[0], 9);
}

TEST_F(PcTest, TextInTheLinearModesIsDrawnIntoDisplayMemory) {
    pc().video_bios().set_mode(0x5F);
    // The mode keeps one byte per pixel, so the 8-pixel glyph covers bytes 0 to 7 of the first
    // line and byte 8 stays untouched.
    pc().dos().write_string(bytes("A$"));
    // Row 0 of every test glyph is solid, in the console's colour 7.
    EXPECT_EQ(pc().vga().memory()[0], 7);
    EXPECT_EQ(pc().vga().memory()[7], 7);
    EXPECT_EQ(pc().vga().memory()[8], 0);
    EXPECT_EQ(host().console_text, "A");
}

} // namespace
} // namespace zq::test
