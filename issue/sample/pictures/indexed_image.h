#pragma once
// A 256-colour picture as the files carry it: one palette index per pixel, and a palette
// on the six-bit scale of the display's colour table.
#include <array>
#include <cstdint>
#include <vector>

namespace zq::pictures {

struct Rgb6 {
    std::uint8_t r = 0, g = 0, b = 0; // 0 to 63 each

    friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

using Palette6 = std::array<Rgb6, 256>;

// An 8-bit component that reads back as c on the six-bit scale (c * 4 + c / 16: 63 gives 255).
constexpr std::uint8_t to_8bit(std::uint8_t c) {
    return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row after row, top row first
    Palette6 palette{};

    std::uint8_t& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

} // namespace zq::pictures
