#pragma once
// Where a press lands: the six buttons painted into the background picture at the bottom of the
// screen, and the two title columns of the menu layout above them. Pixel coordinates, y down.
#include "menu/action.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zq {

struct BarButton {
    std::uint16_t x_first; // inclusive
    std::uint16_t x_last;  // inclusive
    std::uint8_t palette_entry;
    ActionCode action;
};

inline constexpr std::uint16_t button_bar_top = 412;    // inclusive
inline constexpr std::uint16_t button_bar_bottom = 468; // inclusive

// Buttons 1 to 6 from left to right. The fourth is the save button and the fifth the music
// button, so their codes run 5, 4.
inline constexpr std::array<BarButton, 6> button_bar = {{
    {86, 116, 32, ActionCode::Previous},
    {120, 148, 33, ActionCode::Next},
    {170, 230, 34, ActionCode::Back},
    {256, 314, 35, ActionCode::SaveMode},
    {344, 400, 36, ActionCode::MusicMenu},
    {430, 484, 37, ActionCode::Quit},
}};

// The palette entry that paints button n (1-6).
constexpr std::uint8_t button_palette_entry(int n) {
    return static_cast<std::uint8_t>(31 + n);
}

// The number (1-6) of the button whose x range holds x, if any.
constexpr std::optional<int> button_at(std::uint16_t x) {
    for (std::size_t i = 0; i < button_bar.size(); ++i)
        if (x >= button_bar[i].x_first && x <= button_bar[i].x_last) return static_cast<int>(i) + 1;
    return std::nullopt;
}

// The menu area above the bar, in character cells of 8×16 pixels: titles from cell row 7 to 24,
// the left column's hits from cell column 4, the right column's from column 45 (one cell after
// its titles begin), nothing from column 76 on. Kept from the original: that first cell of a
// right-hand title does not answer.
namespace menu_area {
inline constexpr std::uint16_t first_column = 4;
inline constexpr std::uint16_t first_row = 7;
inline constexpr std::uint16_t column_end = 76;
inline constexpr std::uint16_t row_end = 25;
inline constexpr std::uint16_t left_width = 32; // columns 4-35
inline constexpr std::uint16_t gap_last = 40;   // columns 36-44, counted from column 4
inline constexpr std::uint8_t right_first_row = 18;
} // namespace menu_area

// A press at (x, y) with y above the bar: a title row, or nothing.
constexpr Action menu_area_action(std::uint16_t x, std::uint16_t y) {
    using namespace menu_area;
    const std::uint16_t column = x / 8;
    const std::uint16_t row = y / 16;
    if (column < first_column || row < first_row || column >= column_end || row >= row_end)
        return Action::of(ActionCode::Nothing);
    const std::uint16_t k = column - first_column;
    const auto r = static_cast<std::uint8_t>(row - first_row);
    if (k < left_width) return Action::select(r);
    if (k <= gap_last) return Action::of(ActionCode::Nothing);
    return Action::select(static_cast<std::uint8_t>(r + right_first_row));
}

} // namespace zq
