#pragma once
// The music menu's box: ten lines of 60 characters in the program font's code page, drawn at
// text column 8 from text row 5 on. Line 7 is the song line, data of the issue.
#include "data/codepage.h"

#include <cstddef>
#include <cstdint>

namespace zq::music_box {

inline constexpr std::uint16_t column = 8;
inline constexpr std::uint16_t first_row = 5;
inline constexpr std::uint8_t colour = 255;
inline constexpr std::size_t line_count = 10;
inline constexpr std::size_t song_line_index = 7;

inline constexpr auto top =
    font_text("╔══════════════════════════════════════════════════════════╗");
inline constexpr auto heading =
    font_text("║                  == ZYNOQUARTEL #49 ==                   ║");
inline constexpr auto blank =
    font_text("║                                                          ║");
inline constexpr auto title =
    font_text("║                        ZENE-MENÜ                         ║");
inline constexpr auto inner_top =
    font_text("║ ┌──────────────────────────────────────────────────────┐ ║");
inline constexpr auto music_off =
    font_text("║ │ ■ Zene KI-kapcsolása                                 │ ║");
inline constexpr auto inner_bottom =
    font_text("║ └──────────────────────────────────────────────────────┘ ║");
inline constexpr auto bottom =
    font_text("╚══════════════════════════════════════════════════════════╝");

} // namespace zq::music_box
