/*
 * Paints a plasma as indexed pixels: each pixel sums five sine waves, three running straight and
 * two spreading in rings, and the sum picks a palette entry. The palette is a closed colour cycle,
 * so a value that wraps past its end joins its beginning without a seam.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/colour.h"

#include <cmath>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;

// A cyclic palette: the plasma's value wraps around, so the colours must too.
constexpr Rgb cycle[] = {hex(0x10083A), hex(0x4A0C7A), hex(0xB0208E), hex(0xF25C54), hex(0xFFB347),
                         hex(0xFFF2B0), hex(0x7FE0C8), hex(0x1E8CB4), hex(0x10306E), hex(0x10083A)};

// Dividing by 256 rather than 255 keeps entry 255 a step short of the cycle's last colour, which
// equals its first and would otherwise appear twice.
Rgb6 cyclic_colour(int i) {
    const Rgb c = gradient(cycle, static_cast<float>(i) / 256.0f);
    const auto level = [](float v) {
        return static_cast<std::uint8_t>(std::lround(63 * clamp01(v)));
    };
    return {level(c.r), level(c.g), level(c.b)};
}

float plasma_value(float x, float y) {
    const float cx = x - 0.5f * width, cy = y - 0.5f * height;
    float v = std::sin(x / 43.0f);
    v += std::sin(y / 31.0f + 1.3f);
    v += std::sin((x + y) / 57.0f);
    v += std::sin(std::sqrt(cx * cx + cy * cy) / 23.0f);
    const float ox = x - 0.8f * width, oy = y - 0.15f * height;
    v += std::sin(std::sqrt(ox * ox + oy * oy) / 37.0f + 0.7f);
    return v; // -5 to 5
}

} // namespace

IndexedImage plasma_picture() {
    IndexedImage image{width, height, std::vector<std::uint8_t>(width * height), {}};
    for (int i = 0; i < 256; ++i) image.palette[static_cast<std::size_t>(i)] = cyclic_colour(i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float v = plasma_value(static_cast<float>(x), static_cast<float>(y));
            const float wrapped = v / 10.0f * 3.0f; // three turns of the palette over the range
            const float frac = wrapped - std::floor(wrapped);
            // The mask matters when frac rounds up to 1.0 for a tiny negative input: 256 becomes
            // 0. For v = -1, wrapped is -0.3, frac 0.7 and the index 179.
            image.at(x, y) = static_cast<std::uint8_t>(static_cast<int>(frac * 256.0f) & 0xFF);
        }
    return image;
}

} // namespace zq::pictures
