#pragma once
// The two images of the program-drawn mouse pointer: 16 rows of 16 palette indexes, top row
// first; index 0 is transparent. The hot spot is the top-left pixel.
#include <array>
#include <cstdint>
#include <string_view>

namespace zq {

using PointerImage = std::array<std::uint8_t, 256>;

namespace pointer_art {

struct Ink {
    char symbol;
    std::uint8_t colour;
};

template <std::size_t N>
consteval PointerImage paint(const std::array<std::string_view, 16>& rows,
                             const std::array<Ink, N>& inks) {
    PointerImage image{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != 16) throw "a pointer row must be 16 pixels wide";
        for (std::size_t c = 0; c < 16; ++c) {
            if (rows[r][c] == '.') continue;
            bool known = false;
            for (const Ink& ink : inks) {
                if (ink.symbol != rows[r][c]) continue;
                image[r * 16 + c] = ink.colour;
                known = true;
            }
            if (!known) throw "a pointer row uses a symbol without a colour";
        }
    }
    return image;
}

inline constexpr std::uint8_t outline = 0xC5; // black in the menu palette
inline constexpr std::uint8_t fill = 0xFE;    // near-white
inline constexpr std::uint8_t block = 0x06;
inline constexpr std::uint8_t frame = 0xE1;
inline constexpr std::uint8_t letters = 0x12;

} // namespace pointer_art

// clang-format off
// The arrow over a band with the letters "ZQ".
inline constexpr PointerImage normal_pointer = pointer_art::paint(
    {{
        "oo..............",
        "o#oo............",
        "o###oo..........",
        "o#####oo........",
        "o#######oo......",
        "o#########oo....",
        "oooo##oooooooo..",
        "....o##o........",
        ".....o##o.......",
        "oooooooooooooooo",
        "################",
        "ooo#oooooooooooo",
        "..#####.o###o...",
        "..oo.##.#ooo#...",
        "..##.oo.#oo##...",
        "..#####.o####...",
    }},
    std::array{pointer_art::Ink{'o', pointer_art::outline},
               pointer_art::Ink{'#', pointer_art::fill}});

// The save mode's block with its framed logo and the hole shaped like an "i".
inline constexpr PointerImage save_mode_pointer = pointer_art::paint(
    {{
        "6666666666666666",
        "6FFFFFFFFF666666",
        "6FLLFFLLFF666666",
        "6FFLLFLFLF666666",
        "6FFFFFFFFF6666..",
        "6666666666666666",
        "666666....666666",
        "666666....666666",
        "666666....666666",
        "666666....666666",
        "6666666666666666",
        "6666666..6666666",
        "6666666..6666666",
        "6666666..6666666",
        "6666666..6666666",
        "6666666666666666",
    }},
    std::array{pointer_art::Ink{'6', pointer_art::block}, pointer_art::Ink{'F', pointer_art::frame},
               pointer_art::Ink{'L', pointer_art::letters}});
// clang-format on

} // namespace zq
