/*
 * Turns text into a grid of set and clear cells, using a built-in table of 5×7 letters.
 * render_bitmap_text() resolves one character at a time into a letter and, for accented capitals,
 * a separate accent pattern, then stamps both into a slot six font pixels wide. Accented letters
 * borrow the shape of their base capital, so a change to O also changes Ó, Ö and Ő. A character
 * that neither table holds ends the call with an exception and no partial result.
 */
#include "issue/sample/pictures/bitmap_font.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zq::pictures {
namespace {

constexpr int glyph_width = 5;
constexpr int cap_height = 7;
constexpr int accent_rows = 2;
constexpr int advance = glyph_width + 1;

// The rows are run together without separators, so the cell at (col, row) is rows[row * 5 + col];
// in 'A', characters 15 to 19 are row 3, the full crossbar. Each string must be 35 long, because
// render_bitmap_text() reads that many positions without checking the length.
struct Glyph {
    char32_t code;
    std::string_view rows; // cap_height rows of glyph_width, '#' set
};

// clang-format off
constexpr std::array glyphs = {
    Glyph{U'A', ".###.#...##...#######...##...##...#"},
    Glyph{U'B', "####.#...##...#####.#...##...#####."},
    Glyph{U'C', ".###.#...##....#....#....#...#.###."},
    Glyph{U'D', "####.#...##...##...##...##...#####."},
    Glyph{U'E', "######....#....####.#....#....#####"},
    Glyph{U'F', "######....#....####.#....#....#...."},
    Glyph{U'G', ".###.#...##....#.####...##...#.####"},
    Glyph{U'H', "#...##...##...#######...##...##...#"},
    Glyph{U'I', ".###...#....#....#....#....#...###."},
    Glyph{U'J', "..###...#....#....#....#.#..#..##.."},
    Glyph{U'K', "#...##..#.#.#..##...#.#..#..#.#...#"},
    Glyph{U'L', "#....#....#....#....#....#....#####"},
    Glyph{U'M', "#...###.###.#.##.#.##...##...##...#"},
    Glyph{U'N', "#...###..##.#.##..###...##...##...#"},
    Glyph{U'O', ".###.#...##...##...##...##...#.###."},
    Glyph{U'P', "####.#...##...#####.#....#....#...."},
    Glyph{U'Q', ".###.#...##...##...##.#.##..#..##.#"},
    Glyph{U'R', "####.#...##...#####.#.#..#..#.#...#"},
    Glyph{U'S', ".####.....#.....###.....#....#####."},
    Glyph{U'T', "#####..#....#....#....#....#....#.."},
    Glyph{U'U', "#...##...##...##...##...##...#.###."},
    Glyph{U'V', "#...##...##...##...##...#.#.#...#.."},
    Glyph{U'W', "#...##...##...##.#.##.#.###.###...#"},
    Glyph{U'X', "#...##...#.#.#...#...#.#.#...##...#"},
    Glyph{U'Y', "#...##...#.#.#...#....#....#....#.."},
    Glyph{U'Z', "#####....#...#...#...#...#....#####"},
    Glyph{U'0', ".###.#...##..###.#.###..##...#.###."},
    Glyph{U'1', "..#...##..#.#....#....#....#..#####"},
    Glyph{U'2', ".###.#...#....#..##..#...#....#####"},
    Glyph{U'3', ".###.#...#....#..##.....##...#.###."},
    Glyph{U'4', "...#...##..#.#.#..#.#####...#....#."},
    Glyph{U'5', "######....####.....#....##...#.###."},
    Glyph{U'6', "..##..#...#....####.#...##...#.###."},
    Glyph{U'7', "#####....#...#...#...#....#....#..."},
    Glyph{U'8', ".###.#...##...#.###.#...##...#.###."},
    Glyph{U'9', ".###.#...##...#.####....#...#..##.."},
    Glyph{U' ', "..................................."},
    Glyph{U'.', "..............................##..."},
    Glyph{U',', "...........................##...#.."},
    Glyph{U':', ".....##...##.........##...##......."},
    Glyph{U'!', "..#....#....#....#....#.........#.."},
    Glyph{U'?', ".###.#...#....#...#...#.........#.."},
    Glyph{U'-', "................###................"},
    Glyph{U'\'', "..#....#...#......................."},
    Glyph{U'/', "....#....#...#...#...#...#....#...."},
    Glyph{U'#', ".#.#..#.#.#####.#.#.#####.#.#..#.#."},
    Glyph{U'\u00B7', "...............##...##............."},
    Glyph{U'\u00D7', ".....#...#.#.#...#...#.#.#...#....."},
    Glyph{U'+', ".......#....#..#####..#....#......."},
    Glyph{U'*', "..#..#.#.#.###.#.#.#..#............"},
};
// clang-format on

enum class Accent { acute, umlaut, double_acute };

// Two rows above the capital, top row first.
constexpr std::string_view accent_rows_of(Accent a) {
    // Each pattern is ten cells, two rows of five. The acute sets column 3 above column 2, and the
    // double acute 2 and 4 above 1 and 3, so both lean to the right. The umlaut leaves its lower
    // row blank, which keeps the dots apart from the letter.
    switch (a) {
    case Accent::acute:
        return "...#...#..";
    case Accent::umlaut:
        return ".#.#......";
    case Accent::double_acute:
        return "..#.#.#.#.";
    }
    return "..........";
}

// base must itself be in glyphs, since resolve() looks it up there and throws when it is absent.
struct Accented {
    char32_t code;
    char32_t base;
    Accent accent;
};

constexpr std::array accented = {
    Accented{U'\u00C1', U'A', Accent::acute},
    Accented{U'\u00C9', U'E', Accent::acute},
    Accented{U'\u00CD', U'I', Accent::acute},
    Accented{U'\u00D3', U'O', Accent::acute},
    Accented{U'\u00DA', U'U', Accent::acute},
    Accented{U'\u00D6', U'O', Accent::umlaut},
    Accented{U'\u00DC', U'U', Accent::umlaut},
    Accented{U'\u0150', U'O', Accent::double_acute},
    Accented{U'\u0170', U'U', Accent::double_acute},
};

// Both views point at string literals, so they stay valid after resolve() returns; accent is empty
// for a plain character.
struct Resolved {
    std::string_view rows;
    std::string_view accent;
};

// The accented table is tried first: Ő gives the rows of O with the double acute, while A falls
// through to the plain lookup. Lowercase letters are in neither table and throw.
Resolved resolve(char32_t c) {
    const auto find = [](char32_t code) {
        const auto g = std::find_if(glyphs.begin(), glyphs.end(),
                                    [code](const Glyph& x) { return x.code == code; });
        if (g == glyphs.end()) throw std::invalid_argument("the small font has no such letter");
        return g->rows;
    };
    const auto a = std::find_if(accented.begin(), accented.end(),
                                [c](const Accented& x) { return x.code == c; });
    if (a != accented.end()) return {find(a->base), accent_rows_of(a->accent)};
    return {find(c), {}};
}

} // namespace

TextMask render_bitmap_text(std::u32string_view text, int scale) {
    if (scale < 1) throw std::invalid_argument("text scale must be at least 1");
    TextMask mask;
    mask.scale = scale;
    // No spacing follows the last letter: two letters take 2 × 6 - 1 = 11 columns. Empty text is
    // treated apart, as the formula would give -1; its mask has no cells but keeps the usual
    // height.
    const int columns = text.empty() ? 0 : static_cast<int>(text.size()) * advance - 1;
    mask.width = columns * scale;
    mask.height = (accent_rows + cap_height) * scale;
    mask.cells.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height),
                      false);
    // Fills the block of one font pixel: at scale 2, (3, 1) covers x 6 to 7 and y 2 to 3. Nothing
    // is bounds-checked; the rightmost column of the last of n letters, 6n - 2, is also the last
    // one in the mask.
    auto set = [&](int fx, int fy) {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                mask.cells[static_cast<std::size_t>(fy * scale + dy) *
                               static_cast<std::size_t>(mask.width) +
                           static_cast<std::size_t>(fx * scale + dx)] = true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Resolved glyph = resolve(text[i]);
        const int left = static_cast<int>(i) * advance;
        for (int row = 0; row < cap_height; ++row)
            for (int col = 0; col < glyph_width; ++col)
                if (glyph.rows[static_cast<std::size_t>(row * glyph_width + col)] == '#')
                    set(left + col, accent_rows + row);
        // The accent lands in the two rows above the capital: k = 7 is column 2 of row 1.
        for (std::size_t k = 0; k < glyph.accent.size(); ++k)
            if (glyph.accent[k] == '#')
                set(left + static_cast<int>(k) % glyph_width, static_cast<int>(k) / glyph_width);
    }
    return mask;
}

} // namespace zq::pictures
