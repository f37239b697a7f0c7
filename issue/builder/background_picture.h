#pragma once
// The menu background: an IFF PBM laid out exactly as the reader reads it blind (its pixels from
// byte 824 to the end of the program file), with the palette entries and the button colours that
// the reader's screens rely on.
#include "archive/issue_data.h"

#include <cstdint>
#include <span>
#include <string>

namespace zq {

inline constexpr std::size_t background_width = 640;
inline constexpr std::size_t background_height = 480;
inline constexpr std::size_t background_cmap_at = 48;
inline constexpr std::size_t background_body_at = 824;
inline constexpr std::size_t background_file_size =
    background_body_at + background_width * background_height;

struct ButtonBox {
    int x0, x1; // inclusive
};
inline constexpr int button_box_y0 = 412;
inline constexpr int button_box_y1 = 468;
inline constexpr std::array<ButtonBox, 6> button_boxes{
    {{86, 116}, {120, 148}, {170, 230}, {256, 314}, {344, 400}, {430, 484}}};
inline constexpr std::uint8_t first_button_colour = 32;

struct PaletteRequirement {
    std::uint8_t index;
    std::array<std::uint8_t, 3> rgb; // six-bit
};
inline constexpr std::array<PaletteRequirement, 11> background_palette_requirements{{
    {0x00, {0, 0, 0}},
    {0x06, {57, 43, 17}},
    {32, {42, 4, 6}},
    {33, {42, 4, 6}},
    {34, {42, 4, 6}},
    {35, {42, 4, 6}},
    {36, {42, 4, 6}},
    {37, {42, 4, 6}},
    {0xC5, {0, 0, 0}},
    {0xFE, {63, 61, 54}},
    {0xFF, {58, 46, 63}},
}};

// Checks the file; throws IssueError naming `where`. Returns the menu palette: the colour map
// divided by 4.
Palette check_background(std::span<const std::uint8_t> file, const std::string& where);

} // namespace zq
