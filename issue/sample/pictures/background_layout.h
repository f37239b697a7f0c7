#pragma once
// Where the reader draws over the menu background, and the colours it relies on there.
#include "issue/sample/pictures/indexed_image.h"

#include <array>
#include <cstdint>

namespace zq::pictures {

struct PixelRect {
    int x0, y0, x1, y1; // inclusive

    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The six buttons, left to right: where a press counts, and where their artwork lies.
inline constexpr int button_count = 6;
inline constexpr std::uint8_t first_button_colour = 32;
inline constexpr std::array<PixelRect, button_count> button_boxes = {{
    {86, 412, 116, 468},
    {120, 412, 148, 468},
    {170, 412, 230, 468},
    {256, 412, 314, 468},
    {344, 412, 400, 468},
    {430, 412, 484, 468},
}};
inline constexpr std::array<PixelRect, button_count> button_plates = {{
    {91, 414, 115, 466},
    {121, 414, 145, 466},
    {177, 414, 225, 466},
    {262, 414, 310, 466},
    {348, 414, 396, 466},
    {433, 414, 481, 466},
}};

// Palette entries the reader's code takes for granted, six-bit components.
struct FixedEntry {
    std::uint8_t index;
    Rgb6 colour;
};
inline constexpr Rgb6 button_red{42, 4, 6};
inline constexpr std::array<FixedEntry, 7> fixed_menu_colours = {{
    {0x00, {0, 0, 0}},    // cleared display memory
    {0xC5, {0, 0, 0}},    // pointer outline
    {0xFE, {63, 61, 54}}, // menu rows
    {0xFF, {58, 46, 63}}, // header and article text
    {0x06, {57, 43, 17}}, // save-mode pointer
    {0xE1, {6, 14, 44}},  // save-mode pointer's logo: frame
    {0x12, {63, 63, 58}}, // save-mode pointer's logo: letters
}};

// Text the reader draws: the header at row 5, two title columns on rows 7 to 24, article lines
// from column 4; the background keeps this area dark and plain.
inline constexpr PixelRect text_area{24, 72, 615, 401};

} // namespace zq::pictures
