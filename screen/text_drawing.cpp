#include "screen/screen.h"

#include "data/fonts.h"

namespace zq {

namespace {
constexpr int glyph_rows = 16;
constexpr int glyph_columns = 8;
constexpr std::uint16_t cell_row_step = screen_width - glyph_columns; // 632
constexpr std::uint16_t grid_columns = 80;
} // namespace

void Screen::draw_char(std::uint8_t code, std::uint8_t colour, std::uint16_t x, std::uint16_t y) {
    const std::uint32_t address = std::uint32_t{y} * screen_width + x;
    auto bank = static_cast<std::uint8_t>(address >> 16);
    auto offset = static_cast<std::uint16_t>(address);
    for (int r = 0; r < glyph_rows; ++r) {
        const std::uint8_t bits = font_table[code * glyph_rows + r];
        for (int b = glyph_columns - 1; b >= 0; --b) {
            if ((bits >> b) & 1) {
                // Only ink selects a bank: a cell across a boundary switches only as its ink needs.
                select_bank(bank);
                pc_.vga().write_window(offset, colour);
            }
            if (++offset == 0) ++bank;
        }
        const std::uint16_t before = offset;
        offset = static_cast<std::uint16_t>(offset + cell_row_step);
        if (offset < before) ++bank;
    }
}

void Screen::draw_string(std::span<const std::uint8_t> text, std::uint16_t column,
                         std::uint16_t row, std::uint8_t colour) {
    for (const std::uint8_t code : text) {
        if (code == 0) return;
        draw_char(code, colour, static_cast<std::uint16_t>(column * glyph_columns),
                  static_cast<std::uint16_t>(row * glyph_rows));
        // Kept from the original: a line past column 79 goes on at the next row.
        if (++column == grid_columns) {
            column = 0;
            ++row;
        }
    }
}

} // namespace zq
