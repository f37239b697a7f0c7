#pragma once
// Reading the program's text back off a captured frame: which glyph of the program font the ink
// of one colour forms in each 8×16 cell.
#include "host/host.h"

#include <cstdint>
#include <string>

namespace zq::test {

// The codes of `count` cells from (column, row); a cell whose ink matches no glyph reads '?'.
std::string screen_text(const host::Frame& frame, int column, int row, int count,
                        std::uint8_t colour);

// Palette index of the pixel at (x, y), and the colour shown for it (8-bit red, green, blue).
std::uint8_t pixel(const host::Frame& frame, int x, int y);
std::array<std::uint8_t, 3> shown_colour(const host::Frame& frame, std::uint8_t index);

} // namespace zq::test
