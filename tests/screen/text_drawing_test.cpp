// Glyphs drawn straight into display memory, across bank boundaries and past the last column.
#include "tests/screen/screen_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace zq::test {
namespace {

constexpr std::uint8_t ink = 0xFE;
// Neither zero nor an ink colour, so cleared pixels and missing ink both stand out.
constexpr std::uint8_t paper = 0x41;

class TextDrawingTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        enter_graphics(3); // a register card: banks switch without the BIOS
        fill_screen(paper);
    }
    void fill_screen(std::uint8_t value) {
        // Five whole banks, including the 32 rows below the visible picture.
        for (std::uint32_t a = 0; a < 327'680; ++a) poke(a, value);
    }
    // Whether the cell at (x, y) shows exactly glyph `code` in `colour` over `under`.
    ::testing::AssertionResult shows_glyph(int x, int y, std::uint8_t code, std::uint8_t colour,
                                           std::uint8_t under = paper) {
        // All 128 pixels are checked, the clear bits too, so a glyph that painted its own
        // background would fail.
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b) {
                // A glyph is 16 bytes, one to a row, with the leftmost pixel in bit 7: a row byte
                // of 81h sets b = 0 and b = 7.
                const bool set = (font_table[code * 16 + r] >> (7 - b)) & 1;
                const std::uint8_t expected = set ? colour : under;
                if (pixel(x + b, y + r) != expected)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x + b << ", " << y + r << ") is "
                           << int{pixel(x + b, y + r)} << ", not " << int{expected};
            }
        return ::testing::AssertionSuccess();
    }
    std::vector<std::uint8_t> bytes(const std::string& s) {
        std::vector<std::uint8_t> v(s.begin(), s.end());
        // draw_string stops at a zero byte, so one is added here; an empty string becomes that
        // single zero.
        v.push_back(0);
        return v;
    }
    // A character whose ink lies only in glyph rows [first, last].
    std::uint8_t code_with_ink_only_in(int first, int last) {
        // The choice depends on the font in use, so the glyph is searched for and not named. Blank
        // rows count for neither side, and a glyph with no ink at all is passed over.
        for (int c = 0x21; c < 0x7F; ++c) {
            bool inside = false;
            bool outside = false;
            for (int r = 0; r < 16; ++r) {
                if (font_table[c * 16 + r] == 0) continue;
                (r >= first && r <= last ? inside : outside) = true;
            }
            if (inside && !outside) return static_cast<std::uint8_t>(c);
        }
        // The test is marked as failed but runs on with code 0.
        ADD_FAILURE() << "no such glyph";
        return 0;
    }
};

// A position in pixels, not in text columns and rows.
struct Cell {
    int x;
    int y;
};
void PrintTo(const Cell& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}

class CellsAcrossBanksTest : public TextDrawingTest, public ::testing::WithParamInterface<Cell> {};

// Cells whose rows cross a bank boundary in the middle, at a row's last pixel, or lie in bank 4.
TEST_P(CellsAcrossBanksTest, GlyphIsContinuous) {
    const auto [x, y] = GetParam();
    for (const std::uint8_t code : std::array<std::uint8_t, 5>{0xDB, 'W', 0x93, 0x96, 0xE9}) {
        // Drawing leaves clear bits alone, so ink of the previous glyph would remain without a
        // fresh fill.
        fill_screen(paper);
        // Each glyph starts from stale_bank, so it cannot pass by luck on the bank that the one
        // before it left selected.
        screen().set_current_bank(stale_bank);
        screen().draw_char(code, ink, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
        EXPECT_TRUE(shows_glyph(x, y, code, ink)) << "code " << int{code};
    }
}

// In the first cell, glyph rows 0 to 5 lie in bank 0 and row 6 begins exactly at address 102 × 640
// + 256 = 65,536. In the second, row 6 ends at 65,535, so the switch falls between two glyph rows.
INSTANTIATE_TEST_SUITE_P(Cells, CellsAcrossBanksTest,
                         ::testing::Values(Cell{256, 96},  // column 32, row 6: banks 0 and 1
                                           Cell{248, 96},  // row 102 ends bank 0 at its last pixel
                                           Cell{512, 192}, // bank 2 begins at (512, 204)
                                           Cell{128, 304}, // bank 3 at (128, 307)
                                           Cell{632, 464}, // (639, 479): bank 4, offset AFFFh
                                           Cell{0, 0}));

TEST_F(TextDrawingTest, FullCellAtTheLastPixelEndsInBankFour) {
    screen().draw_char(0xDB, ink, 632, 464);
    EXPECT_EQ(pixel(639, 479), ink);
    EXPECT_EQ(screen().current_bank(), 4);
    // Address 479 × 640 + 639 = 307,199 is 4 × 65,536 + AFFFh. The remembered bank, the window and
    // the memory behind it must all agree on it.
    EXPECT_EQ(pc().vga().window_base(), 4u * 65536);
    EXPECT_EQ(pc().vga().memory()[4 * 65536 + 0xAFFF], ink);
}

// Bank 1 starts on row 102 of the cell at column 32, row 6 (its glyph row 6).
TEST_F(TextDrawingTest, OnlyInkSelectsABank) {
    // Ink in glyph rows 0 to 5 stays on screen rows 96 to 101, all in bank 0. The blank rows below
    // lie in bank 1 and must not cause a switch.
    const std::uint8_t top_only = code_with_ink_only_in(0, 5);
    screen().draw_char(top_only, ink, 256, 96);
    EXPECT_EQ(screen().current_bank(), 0);
    EXPECT_TRUE(shows_glyph(256, 96, top_only, ink));

    const std::uint8_t low_only = code_with_ink_only_in(6, 15);
    screen().draw_char(low_only, ink, 256, 96);
    EXPECT_EQ(screen().current_bank(), 1);
}

TEST_F(TextDrawingTest, EmptyStringAndCodeZeroDrawNothing) {
    const std::vector<std::uint8_t> before(pc().vga().memory().begin(), pc().vga().memory().end());
    screen().draw_string(bytes(""), 3, 3, ink);
    // Pixel (24, 48) is cell (3, 3), the same cell as the empty string's.
    screen().draw_char(0, ink, 24, 48);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc().vga().memory().begin()));
}

TEST_F(TextDrawingTest, StringPastColumn79ContinuesOnTheNextRow) {
    std::string text;
    // Characters 80 to 84 are C to G, while row 10 begins with A, so text that restarted on the
    // wrong row would not match.
    for (int i = 0; i < 85; ++i) text += static_cast<char>('A' + i % 26);
    screen().draw_string(bytes(text), 0, 10, ink);
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(shows_glyph(8 * i, 160, static_cast<std::uint8_t>(text[i]), ink)) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(shows_glyph(8 * i, 176, static_cast<std::uint8_t>(text[80 + i]), ink)) << i;
    // A space has no ink, so this asks for a cell of plain paper.
    EXPECT_TRUE(shows_glyph(40, 176, ' ', ink)); // cell 5 of row 11 untouched
}

TEST_F(TextDrawingTest, StringStopsAtItsZero) {
    const std::vector<std::uint8_t> text{'A', 'B', 0, 'C'};
    screen().draw_string(text, 40, 20, ink);
    EXPECT_TRUE(shows_glyph(320, 320, 'A', ink));
    EXPECT_TRUE(shows_glyph(328, 320, 'B', ink));
    // Cell 42 is where the C after the zero would have landed.
    EXPECT_TRUE(shows_glyph(336, 320, ' ', ink));
}

TEST_F(TextDrawingTest, DrawingIsTransparentAndSuperimposes) {
    screen().draw_string(bytes("Olvas"), 32, 6, ink);
    const std::vector<std::uint8_t> once(pc().vga().memory().begin(), pc().vga().memory().end());
    // Ink over the same ink changes nothing, so the second pass must leave memory identical.
    screen().draw_string(bytes("Olvas"), 32, 6, ink);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), pc().vga().memory().begin()));

    screen().draw_string(bytes("-"), 32, 6, 0xFF);
    for (int r = 0; r < 16; ++r)
        for (int b = 0; b < 8; ++b) {
            const bool o = (font_table['O' * 16 + r] >> (7 - b)) & 1;
            const bool dash = (font_table['-' * 16 + r] >> (7 - b)) & 1;
            // The later colour wins where the two glyphs overlap, the O shows where only it has
            // ink, and paper shows elsewhere. Column 32, row 6 is pixel (256, 96), so this overlay
            // also crosses into bank 1.
            const std::uint8_t expected = dash ? 0xFF : o ? ink : paper;
            EXPECT_EQ(pixel(256 + b, 96 + r), expected) << b << "," << r;
        }
}

} // namespace
} // namespace zq::test
