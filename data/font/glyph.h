#pragma once
// An 8×16 bitmap glyph: byte r is pixel row r, bit 7 the leftmost pixel.
#include <array>
#include <cstdint>

namespace zq {

inline constexpr int glyph_rows = 16;
using Glyph = std::array<std::uint8_t, glyph_rows>;

// A heavier style of the glyph: each stroke grows one pixel to the right, except where that would
// close a one-pixel gap between two strokes (so counters stay open and the letter stays legible).
constexpr Glyph embolden(const Glyph& glyph) {
    Glyph heavy{};
    for (int r = 0; r < glyph_rows; ++r) {
        const unsigned row = glyph[r];
        const unsigned grown = (row >> 1) & ~(row << 1);
        heavy[r] = static_cast<std::uint8_t>(row | grown);
    }
    return heavy;
}

// Moves any ink below `last_row` up into `last_row`, so a glyph keeps to the rows it must use.
constexpr Glyph fold_below(const Glyph& glyph, int last_row) {
    Glyph folded = glyph;
    for (int r = last_row + 1; r < glyph_rows; ++r) {
        folded[last_row] |= folded[r];
        folded[r] = 0;
    }
    return folded;
}

} // namespace zq
