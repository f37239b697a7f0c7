#pragma once
// Small letters of our own: 5×7 capitals, digits and the Hungarian accented capitals, two rows
// above the capitals for the accents.
#include <string_view>
#include <vector>

namespace zq::pictures {

// A rendered line of text: set cells of a grid, each font pixel scale×scale cells. The capitals'
// top row is row 2 × scale; accents sit above it.
struct TextMask {
    int width = 0;
    int height = 0;
    int scale = 1;
    std::vector<bool> cells;

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
};

// Throws std::invalid_argument for a character the font lacks.
TextMask render_bitmap_text(std::u32string_view text, int scale);

} // namespace zq::pictures
