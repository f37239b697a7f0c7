#pragma once
// The compiled-in fonts, 256 glyphs of 16 bytes each: byte 16 × c + r is pixel row r of character
// c, bit 7 its leftmost pixel. Generated at build time from the VGA console font.
#include <array>
#include <cstdint>

namespace zq {

// The program's own 8×16 font for the graphic screens: code page 437 with the Hungarian letters
// and the heavy letters in place of some of its characters.
extern const std::array<std::uint8_t, 4096> font_table;

// Plain code page 437, for the text-mode screens.
extern const std::array<std::uint8_t, 4096> text_mode_font;

} // namespace zq
