/*
 * Turns pixels back into characters by comparing shapes. screen_text() takes the cells one by one,
 * ink() packs the pixels of the wanted colour into sixteen bytes, and these are looked up in the
 * font table. Pixels of other colours count as background, so text read with the wrong colour
 * comes out as spaces.
 */
#include "screen_reading.h"

#include "data/fonts.h"

#include <array>

namespace zq::test {

namespace {
// One byte for each pixel line, the leftmost pixel in the highest bit as in the font table: ink in
// the two leftmost pixels gives 0xC0.
std::array<std::uint8_t, 16> ink(const host::Frame& frame, int column, int row,
                                 std::uint8_t colour) {
    std::array<std::uint8_t, 16> rows{};
    for (int r = 0; r < 16; ++r)
        for (int b = 0; b < 8; ++b)
            if (pixel(frame, column * 8 + b, row * 16 + r) == colour)
                rows[r] |= static_cast<std::uint8_t>(0x80 >> b);
    return rows;
}
} // namespace

std::uint8_t pixel(const host::Frame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
}

std::array<std::uint8_t, 3> shown_colour(const host::Frame& frame, std::uint8_t index) {
    return {frame.colours[index * 3], frame.colours[index * 3 + 1], frame.colours[index * 3 + 2]};
}

std::string screen_text(const host::Frame& frame, int column, int row, int count,
                        std::uint8_t colour) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const auto cell = ink(frame, column + i, row, colour);
        char found = '?';
        // Printable ASCII first, so a space is a space and not one of the other empty glyphs.
        for (int code = 0x20; code < 0x7F && found == '?'; ++code)
            if (std::equal(cell.begin(), cell.end(), font_table.begin() + code * 16))
                found = static_cast<char>(code);
        text += found;
    }
    return text;
}

} // namespace zq::test
