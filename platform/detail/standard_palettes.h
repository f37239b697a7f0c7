#pragma once
// The colours a VGA BIOS loads at a mode set, and the attribute controller's standard mapping of
// the 16 text colours onto DAC entries.
#include <array>
#include <cstdint>

namespace zq {

using DacTable = std::array<std::uint8_t, 768>; // 256 × red, green, blue, six bits each

// Text colour n (0–15) is shown through DAC entry ega_attribute_palette[n].
inline constexpr std::array<std::uint8_t, 16> ega_attribute_palette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

namespace detail {

// The 64 EGA colours in entries 0–63: bits 2, 1, 0 add 42 to red, green, blue; bits 5, 4, 3 add 21.
consteval DacTable make_ega_colours() {
    DacTable t{};
    for (int i = 0; i < 64; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int primary = (i >> (2 - c)) & 1;
            const int secondary = (i >> (5 - c)) & 1;
            t[i * 3 + c] = static_cast<std::uint8_t>(42 * primary + 21 * secondary);
        }
    }
    return t;
}

// One of the nine colour wheels of the 256-colour default: 24 hues from blue through magenta,
// red, yellow, green and cyan, each component walking the five levels of `ramp`.
consteval void put_wheel(DacTable& t, int first, const std::array<std::uint8_t, 5>& ramp) {
    constexpr std::array<int, 3> rise_at = {0, 8, 16}; // red, green, blue start rising here
    for (int s = 0; s < 24; ++s) {
        for (int c = 0; c < 3; ++c) {
            const int phase = (s - rise_at[c] + 24) % 24;
            const int level = phase <= 4 ? phase : phase <= 12 ? 4 : phase <= 16 ? 16 - phase : 0;
            t[(first + s) * 3 + c] = ramp[level];
        }
    }
}

consteval DacTable make_vga_colours() {
    DacTable t{};
    constexpr std::array<std::array<std::uint8_t, 3>, 16> cga = {{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) t[i * 3 + c] = cga[i][c];
    constexpr std::array<std::uint8_t, 16> grey = {0,  5,  8,  11, 14, 17, 20, 24,
                                                   28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) t[(16 + i) * 3 + c] = grey[i];
    constexpr std::array<std::array<std::uint8_t, 5>, 9> ramps = {{
        {0, 16, 31, 47, 63},
        {31, 39, 47, 55, 63},
        {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},
        {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},
        {8, 10, 12, 14, 16},
        {11, 12, 13, 15, 16},
    }};
    for (int w = 0; w < 9; ++w) put_wheel(t, 32 + 24 * w, ramps[w]);
    return t; // entries 248–255 stay black
}

} // namespace detail

inline constexpr DacTable ega_colours = detail::make_ega_colours();
inline constexpr DacTable vga_default_colours = detail::make_vga_colours();

} // namespace zq
