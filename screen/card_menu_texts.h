#pragma once
// The texts of the display card menu, in code page 437. The "$"-ended ones go out through DOS in
// its default colour; the others through the BIOS in a colour of their own. Line breaks are LF CR.
#include "data/codepage.h"
#include "platform/machine_config.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq::card_menu {

inline constexpr std::uint8_t cyan = 3;
inline constexpr std::uint8_t red = 4;

inline constexpr auto detected = cp437("\n\rDetected:          ");
inline constexpr auto unknown_svga = cp437("Unknown SVGA$");
inline constexpr auto vesa_compatible = cp437("\n\r                   VESA compatible SVGA\n\r$");
inline constexpr auto window_a_warning =
    cp437("\n\rDon't select VESA now, because unable to read from the WINDOW A.\n\r"
          "Please load a better VESA driver, if you wanna select VESA !");
inline constexpr auto choose_heading = cp437("\n\r\n\rChoose a VGA card:");

struct ChipName {
    SvgaChip chip;
    std::string_view name; // "$"-ended
};
inline constexpr std::array<ChipName, 6> chip_names = {{
    {SvgaChip::Trident, "Trident SVGA$"},
    {SvgaChip::Paradise, "Paradise SVGA$"},
    {SvgaChip::Ahead, "Ahead SVGA$"},
    {SvgaChip::TsengEt4000, "Tseng Et-4000 SVGA$"},
    {SvgaChip::TsengEt3000, "Tseng Et-3000 SVGA$"},
    {SvgaChip::Realtek, "Realtek SVGA$"},
}};

// Window A present, readable and writable: what a VESA card must report to be read from.
inline constexpr std::uint8_t usable_window_a = 0x07;
inline constexpr std::uint16_t probed_vesa_mode = 0x100;

struct CardLine {
    std::string_view left;
    std::string_view right;
};
inline constexpr std::array<CardLine, 19> card_lines = {{
    {"0. PARADISE P1024", "A. NCR"},
    {"0. PARADISE VGA PRO", "B. TSENG ET-3000"},
    {"0. PARADISE WD90C1x", "B. GENOA 5x00"},
    {"0. PARADISE WD90C3x", "C. EVEREX"},
    {"1. VESA STANDARD", "D. OAK"},
    {"2. TRIDENT 8900", "E. CHIPS & TECH"},
    {"3. TSENG ET-4000", "F. REALTEK"},
    {"3. DEFINICON", "G. S3"},
    {"3. ORCHID PRO DESIGNER II", "G. STEALTH VRAM"},
    {"3. GENOA 7900", "H. CIRRUS GD-54xx"},
    {"4. VIDEO 7", "H. AVGA-2, AVGA-3"},
    {"5. ATI VGA WONDER XL", "I. MX-68010"},
    {"5. ATI VGA WONDER +", "J. PRIMUS P-2000"},
    {"5. ATI VGA ULTRA", "K. AVANCE AL-2101"},
    {"5. ATI GRAPHICS VANTAGE", "L. COMPAQ"},
    {"6. AHEAD A", ""},
    {"7. AHEAD B", ""},
    {"8. DIAMOND SPEEDSTAR", ""},
    {"9. STB", "ESC. QUIT NOW"},
}};
inline constexpr std::size_t left_column = 19;
inline constexpr std::size_t right_column = 52;
// The heading's own length: the first list line goes on behind it.
inline constexpr std::size_t heading_length = 18;

struct CardList {
    std::array<std::uint8_t, 1600> bytes{};
    std::size_t size = 0;
};

// The two-column list as one "$"-ended text, laid out with spaces from the heading's end on.
consteval CardList make_card_list() {
    CardList out;
    const auto put = [&out](char c) { out.bytes[out.size++] = static_cast<std::uint8_t>(c); };
    const auto spaces = [&put](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) put(' ');
    };
    for (std::size_t i = 0; i < card_lines.size(); ++i) {
        if (i == 0) {
            spaces(left_column - heading_length);
        } else {
            put('\n');
            put('\r');
            spaces(left_column);
        }
        for (char c : card_lines[i].left) put(c);
        if (card_lines[i].right.empty()) continue;
        spaces(right_column - left_column - card_lines[i].left.size());
        for (char c : card_lines[i].right) put(c);
    }
    put('$');
    return out;
}
inline constexpr CardList card_list = make_card_list();

inline constexpr std::uint8_t escape = 0x1B;

} // namespace zq::card_menu
