/*
 * Measures the glyphs of two 256-character bitmap fonts instead of comparing them with stored
 * pictures. Small helpers read a glyph row by row and report its amount of ink, its first and last
 * inked rows and the separate marks in a row. The tests on font_table use them to check accents,
 * letter heights and heavy letters, and look to text_mode_font for the shapes that the accented
 * letters must have replaced. The tests on text_mode_font check symbols, blanks and pairs of
 * characters that are easily confused.
 */
#include "data/fonts.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>

namespace zq {
namespace {

static_assert(font_table.size() == 256 * 16);
static_assert(text_mode_font.size() == 256 * 16);

using Font = std::array<std::uint8_t, 4096>;

// Each glyph is 16 bytes, one per row from the top, with a bit per pixel: 'A' (65) starts at byte
// 1040. Nothing checks the range, so code must be 0 to 255 and r 0 to 15.
std::uint8_t row(const Font& font, int code, int r) {
    return font[code * 16 + r];
}

int ink(const Font& font, int code) {
    int pixels = 0;
    for (int r = 0; r < 16; ++r) pixels += std::popcount(row(font, code, r));
    return pixels;
}

// Starting at a later row lets a caller skip the accent and find the letter below it. A glyph
// without ink from there on gives nullopt, which differs from a hit in row 0.
std::optional<int> first_ink_row(const Font& font, int code, int from = 0) {
    for (int r = from; r < 16; ++r)
        if (row(font, code, r)) return r;
    return std::nullopt;
}

std::optional<int> last_ink_row(const Font& font, int code) {
    for (int r = 15; r >= 0; --r)
        if (row(font, code, r)) return r;
    return std::nullopt;
}

// Separate runs of ink in one row: 2 for a double acute, 1 for an acute.
int marks(std::uint8_t bits) {
    // Keeps only the leftmost pixel of each run, the one whose left neighbour is clear: 01100110
    // gives 01000100, so 2. The cast is needed because ~ yields an int, and std::popcount takes
    // unsigned types only.
    return std::popcount(static_cast<std::uint8_t>(bits & ~(bits >> 1)));
}

bool same_glyph(const Font& a, int code_a, const Font& b, int code_b) {
    for (int r = 0; r < 16; ++r)
        if (row(a, code_a, r) != row(b, code_b, r)) return false;
    return true;
}

// Rows count from 0 at the top, and both ends of each range are allowed.
struct AccentedLetter {
    int code;
    const char* name;
    int accent_top, accent_bottom; // the rows the accent must keep to
    int marks;
    int body_top_min, body_top_max;
};

TEST(ProgramFont, HungarianLettersCarryTheirAccentsAboveTheLetter) {
    const AccentedLetter letters[] = {
        {0x8D, "Í", 0, 2, 1, 3, 4}, {0x8F, "Á", 0, 2, 1, 3, 4}, {0x95, "Ó", 0, 2, 1, 3, 4},
        {0x97, "Ú", 0, 2, 1, 3, 4}, {0x9D, "Ű", 0, 2, 2, 3, 4}, {0xE9, "Ő", 0, 2, 2, 3, 4},
        {0x93, "ő", 2, 4, 2, 5, 5}, {0x96, "ű", 2, 4, 2, 5, 5},
    };
    for (const auto& l : letters) {
        SCOPED_TRACE(l.name);
        EXPECT_FALSE(same_glyph(font_table, l.code, text_mode_font, l.code))
            << "still code page 437's letter";
        const int accent_top = first_ink_row(font_table, l.code).value_or(16);
        EXPECT_GE(accent_top, l.accent_top);
        // Walks down from the accent's top to the first blank row. An accent in rows 0 to 2 gives
        // gap 3, and gap - 1 is its last row. If it touched the letter, the walk would go on
        // through the letter and pass accent_bottom.
        int gap = accent_top;
        while (gap < 16 && row(font_table, l.code, gap)) ++gap;
        EXPECT_LE(gap - 1, l.accent_bottom) << "the accent runs into the letter";
        EXPECT_EQ(marks(row(font_table, l.code, accent_top)), l.marks);
        // The search starts at the blank row, so it finds the letter's own top and not the accent
        // again.
        const auto body_top = first_ink_row(font_table, l.code, gap);
        ASSERT_TRUE(body_top.has_value());
        EXPECT_GE(*body_top, l.body_top_min);
        EXPECT_LE(*body_top, l.body_top_max);
        // Row 11 is the baseline, shared with the plain capitals tested below.
        EXPECT_EQ(last_ink_row(font_table, l.code), 11);
    }
}

TEST(ProgramFont, LettersKeepToTheirRows) {
    struct Shape {
        const char* letters;
        int top, bottom_min, bottom_max;
    };
    const Shape shapes[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, 11, 11},
        {"acemnorsuvwxz", 5, 11, 11},
        {"gpqy", 5, 12, 14},
        {"bdfhkl", 2, 11, 11},
    };
    for (const auto& shape : shapes)
        for (const char* c = shape.letters; *c; ++c) {
            SCOPED_TRACE(std::string(1, *c));
            EXPECT_EQ(first_ink_row(font_table, *c), shape.top);
            // A blank glyph becomes -1, which fails the lower bound instead of passing unnoticed.
            const int bottom = last_ink_row(font_table, *c).value_or(-1);
            EXPECT_GE(bottom, shape.bottom_min);
            EXPECT_LE(bottom, shape.bottom_max);
        }
}

TEST(ProgramFont, HeavyLettersEmboldenThePlainOnes) {
    struct Heavy {
        int code;
        char plain;
    };
    // The codes skip 0xE9, which holds the accented Ő tested above.
    const Heavy heavy_letters[] = {
        {0xE0, 'B'}, {0xE1, 'F'}, {0xE2, 'J'}, {0xE3, 'L'}, {0xE4, 'M'}, {0xE5, 'T'}, {0xE6, 'a'},
        {0xE7, 'c'}, {0xE8, 'd'}, {0xEA, 'e'}, {0xEB, 'g'}, {0xEC, 'k'}, {0xED, 'l'}, {0xEE, 'n'},
        {0xEF, 'o'}, {0xF0, 'r'}, {0xF1, 'y'}, {0xF2, 'z'}, {0xF3, 'u'},
    };
    for (const auto& h : heavy_letters) {
        SCOPED_TRACE(std::string(1, h.plain));
        EXPECT_GT(ink(font_table, h.code), ink(font_table, h.plain));
        for (int r = 0; r < 16; ++r) {
            const std::uint8_t heavy = row(font_table, h.code, r);
            const std::uint8_t plain = row(font_table, h.plain, r);
            // Both must have ink in the same rows: a heavy letter may grow sideways but not in
            // height.
            EXPECT_EQ(heavy != 0, plain != 0) << "row " << r;
            // Every plain pixel must be present in the heavy row; together with the larger ink
            // count, this means that pixels were only added.
            EXPECT_EQ(heavy & plain, plain) << "row " << r << " lost ink";
        }
    }
}

TEST(TextModeFont, ControlCodesShowTheCodePageSymbolsAndBlanksAreEmpty) {
    EXPECT_GT(ink(text_mode_font, 0x01), 0); // ☺
    EXPECT_GT(ink(text_mode_font, 0x7F), 0); // ⌂
    for (int blank : {0x00, 0x20, 0xFF}) EXPECT_EQ(ink(text_mode_font, blank), 0) << blank;
    EXPECT_FALSE(same_glyph(text_mode_font, 0x01, text_mode_font, 0x02)); // ☺ is not ☻
}

// The console font draws some characters with another one's glyph (║ as │); those must not leak in.
TEST(TextModeFont, CharactersAreNotDrawnWithANeighboursGlyph) {
    struct Pair {
        int code, look_alike;
    };
    const Pair pairs[] = {
        {0xCD, 0xC4}, // ═ ─
        {0xBA, 0xB3}, // ║ │
        {0xC9, 0xDA}, // ╔ ┌
        {0xCE, 0xC5}, // ╬ ┼
        {0xB2, 0xB1}, // ▓ ▒
        {0x1E, 0x18}, // ▲ ↑
        {0x1F, 0x19}, // ▼ ↓
        {0x10, 0x1A}, // ► →
    };
    for (const auto& p : pairs) {
        EXPECT_FALSE(same_glyph(text_mode_font, p.code, text_mode_font, p.look_alike)) << p.code;
        // A blank glyph would also differ from its look-alike, so ink is required as well.
        EXPECT_GT(ink(text_mode_font, p.code), 0) << p.code;
    }
}

} // namespace
} // namespace zq
