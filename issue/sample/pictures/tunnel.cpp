#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"

#include <cmath>
#include <numbers>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int samples = 2;
constexpr float pi = std::numbers::pi_v<float>;

// The wall: bricks of glowing stone with mortar between them, in tunnel coordinates
// (u around the wall, v along it).
Rgb wall(float u, float v) {
    const float row = std::floor(v * 3);
    const float shifted = u * 24 + (static_cast<int>(row) % 2 == 0 ? 0.5f : 0);
    const float bx = shifted - std::floor(shifted), by = v * 3 - row;
    const float mortar = std::min({bx, 1 - bx, by * 0.5f, (1 - by) * 0.5f});
    const float edge = smoothstep(0.015f, 0.04f, mortar);
    const auto brick = static_cast<std::int32_t>(std::floor(shifted)),
               line = static_cast<std::int32_t>(row);
    const float tint = random01(brick, line, 12);
    const float grain = value_noise(u * 200, v * 14, 3);
    Rgb stone = mix(hex(0x3A1A6A), hex(0x1A5AB0), tint) * (0.75f + 0.4f * grain);
    // Runes of light on a few bricks.
    if (random01(brick, line, 13) > 0.86f)
        stone = mix(stone, hex(0x40F0FF), 0.6f * smoothstep(0.15f, 0.3f, mortar));
    return mix(hex(0x080410), stone, edge);
}

Rgb tunnel_colour(float x, float y) {
    // The far end sits a little off the centre, as if the tunnel bends.
    const float dx = x - 300, dy = y - 220;
    const float r = std::sqrt(dx * dx + dy * dy) + 1e-3f;
    const float angle = std::atan2(dy, dx);
    const float depth = 120.0f / r;                   // distance along the tunnel
    const float u = angle / (2 * pi) + depth * 0.06f; // a gentle twist
    const float v = depth;
    const Rgb c = wall(u - std::floor(u), v);
    const float light = std::exp(-depth * 0.28f);
    const Rgb glow = hex(0xFFE0FF) * (0.9f * std::exp(-r / 30.0f)) +
                     hex(0x8040FF) * (0.4f * std::exp(-r / 110.0f));
    return c * (light * 1.5f) + glow;
}

} // namespace

IndexedImage tunnel_picture() {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum{};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    sum =
                        sum + clamp01(tunnel_colour(static_cast<float>(x) + (sx + 0.5f) / samples,
                                                    static_cast<float>(y) + (sy + 0.5f) / samples));
            canvas.at(x, y) = sum * (1.0f / (samples * samples));
        }
    return to_indexed(canvas, {256, 0.5f});
}

} // namespace zq::pictures
