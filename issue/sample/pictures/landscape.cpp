/*
 * Paints a dusk sky over the whole canvas, then draws a height-map landscape over it, one screen
 * column at a time. Terrain is built once and only sampled afterwards: each column walks away from
 * the camera, turns sampled heights into screen rows and fills the rows that nearer ground has not
 * covered. The sky must come first, because water takes its colour from sky pixels already on the
 * canvas, and rows that no ground reaches keep theirs.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"
#include "issue/sample/pictures/vec3.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;
// Must stay a power of two, because at() wraps coordinates with a bit mask.
constexpr int map_size = 1024; // the height map wraps around
constexpr float water_level = 0.30f;
constexpr float horizon = 170;

// The sun stands low over the far mountains.
const Vec3 sun_dir = normalize({0.35f, 0.32f, -1.0f});
// Pixel position of the sun's disc. It is independent of sun_dir, so moving the sun means changing
// both.
constexpr float sun_x = 430, sun_y = 120;

class Terrain {
  public:
    Terrain() : heights_(map_size * map_size) {
        for (int y = 0; y < map_size; ++y)
            for (int x = 0; x < map_size; ++x) {
                const float fx = static_cast<float>(x) / 190.0f,
                            fy = static_cast<float>(y) / 190.0f;
                // Ridged noise makes sharp crests; a broad noise makes valleys and lakes.
                float ridge = 0, amplitude = 0.5f, fq = 1;
                // 1 - |2n - 1| peaks where the noise crosses 0.5, and squaring narrows that peak
                // into a crest. The six amplitudes sum to 0.984, so a height could reach 0.984 *
                // 0.85 * 1.35 - 0.02 = 1.11, hence the clamp below.
                for (int o = 0; o < 6; ++o) {
                    const float n =
                        1 - std::abs(2 * periodic_noise(fx * fq, fy * fq, fq,
                                                        31 + static_cast<std::uint32_t>(o)) -
                                     1);
                    ridge += n * n * amplitude;
                    amplitude *= 0.5f;
                    fq *= 2;
                }
                const float broad = periodic_noise(fx * 0.5f, fy * 0.5f, 0.5f, 77);
                heights_[index(x, y)] =
                    std::clamp(ridge * 0.85f * (0.35f + broad) - 0.02f, 0.0f, 1.0f);
            }
    }

    // Blends the four map cells around the point. Using floor rather than truncation keeps the
    // weights in 0 to 1 for negative coordinates: x = -0.25 gives cell -1 and tx = 0.75.
    float height(float x, float y) const {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = x - fx, ty = y - fy;
        const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }

  private:
    // Value noise that repeats every map width, so the map has no seam.
    static float periodic_noise(float x, float y, float frequency, std::uint32_t seed) {
        // Number of lattice cells before the random values repeat: 1024 / 190 is 5.39, so
        // frequency 1 gives 5 and frequency 0.5 gives 3. It must not round to 0, since r divides
        // by it.
        const int period =
            static_cast<int>(std::lround(static_cast<float>(map_size) / 190.0f * frequency));
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = x - fx, ty = y - fy;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // The remainder of a negative number is negative in C++, so the period is added and the
        // remainder taken again: with period 5, cell -1 becomes 4.
        const auto r = [&](int cx, int cy) {
            return random01(((cx % period) + period) % period, ((cy % period) + period) % period,
                            seed);
        };
        const float a = r(ix, iy), b = r(ix + 1, iy), c = r(ix, iy + 1), d = r(ix + 1, iy + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }
    float at(int x, int y) const { return heights_[index(x & (map_size - 1), y & (map_size - 1))]; }
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * map_size + static_cast<std::size_t>(x);
    }

    std::vector<float> heights_;
};

Rgb sky_colour(int x, int y) {
    constexpr Rgb stops[] = {hex(0x1A2A6C), hex(0x4A5AA0), hex(0xC27A9A), hex(0xFFB070),
                             hex(0xFFE0A0)};
    Rgb c = gradient(stops, std::pow(clamp01(static_cast<float>(y) / (horizon + 40)), 1.4f));
    const float dx = static_cast<float>(x) - sun_x, dy = static_cast<float>(y) - sun_y;
    const float d = std::sqrt(dx * dx + dy * dy);
    c = c + hex(0xFFD080) * (0.6f * std::exp(-d / 70.0f));
    c = mix(c, hex(0xFFF8E0), clamp01(16 - d));
    // Thin clouds, lit from below by the sun.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // x is divided by far more than y, which stretches the noise into flat streaks.
    const float cloud = smoothstep(0.55f, 0.8f, fbm(fx / 160.0f, fy / 22.0f, 5, 90));
    return mix(c, mix(hex(0x6A4A7A), hex(0xFFC090), clamp01(fy / horizon)), cloud * 0.7f);
}

// slope is the upward part of the unit normal: 1 on level ground, smaller as the ground gets
// steeper.
Rgb ground_colour(float h, float slope, float lit) {
    Rgb c;
    if (h < water_level + 0.015f)
        c = hex(0xC8B080); // sand
    else if (h < 0.45f)
        c = mix(hex(0x3A7A2A), hex(0x5A8A30), (h - water_level) / 0.15f); // meadow
    else if (h < 0.62f)
        c = mix(hex(0x4A6A2A), hex(0x7A6A50), (h - 0.45f) / 0.17f); // scrub
    else
        c = mix(hex(0x7A6A5A), hex(0x9A9090), (h - 0.62f) / 0.2f);                         // rock
    if (h > 0.72f && slope < 0.9f) c = mix(c, hex(0xF4F4FF), smoothstep(0.72f, 0.78f, h)); // snow
    return c * (0.28f + 0.9f * lit) + hex(0xFF9040) * (0.12f * lit);
}

} // namespace

IndexedImage landscape_picture() {
    const Terrain terrain;
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.at(x, y) = sky_colour(x, y);

    // Voxel columns, front to back: each screen column draws the slopes it has not yet drawn.
    constexpr float cam_x = 300, cam_y = 640, scale_h = 240, far = 1400;
    // The camera floats 95 units above the ground or water beneath it, in the same scale of 300
    // that the heights get below.
    const float cam_h = std::max(terrain.height(cam_x, cam_y), water_level) * 300 + 95;
    const Rgb fog = hex(0xE8A888);
    for (int sx = 0; sx < width; ++sx) {
        const float ray =
            (static_cast<float>(sx) - width / 2.0f) / (width / 2.0f); // -1 to 1, 90° view
        int lowest = height; // first row already drawn in this column
        float dz = 0.5f;
        for (float z = 2; z < far; z += dz, dz += 0.004f) {
            const float wx = cam_x + ray * z, wy = cam_y - z;
            const float raw = terrain.height(wx, wy);
            const bool water = raw < water_level;
            const float h = std::max(raw, water_level);
            // Perspective: a point 95 units below the camera lands on row 265 at depth 240, and
            // nears row 170 as z grows.
            const float screen_y = (cam_h - h * 300) / z * scale_h + horizon;
            const int top = std::max(0, static_cast<int>(std::ceil(screen_y)));
            if (top >= lowest) continue;
            Rgb c;
            if (water) {
                // Water mirrors the sky above the point it faces, rippled.
                const float ripple = (value_noise(wx / 3.0f, wy / 1.2f, 5) - 0.5f) * 30;
                // Reflects the row about the horizon, so row 200 reads row 140. Water lies at
                // least 95 units below the camera, so it is drawn below row 170, and the row read
                // here still holds sky in this column.
                const int mirror_y =
                    std::clamp(static_cast<int>(2 * horizon - screen_y + ripple * 30 / z * 6), 0,
                               static_cast<int>(horizon));
                c = canvas.at(sx, mirror_y) * 0.75f + hex(0x102040) * 0.2f;
            } else {
                const float gx = terrain.height(wx + 1, wy) - terrain.height(wx - 1, wy);
                const float gy = terrain.height(wx, wy + 1) - terrain.height(wx, wy - 1);
                const Vec3 n = normalize({-gx * 150, 2.0f, -gy * 150});
                // Flipping the sun's z lights the slopes that face the camera, whose n.z is
                // positive; unflipped, that term would darken them.
                const float lit = std::max(0.0f, dot(n, {sun_dir.x, sun_dir.y, -sun_dir.z}));
                c = ground_colour(raw, n.y, lit) *
                    (0.86f + 0.28f * value_noise(wx / 1.7f, wy / 1.7f, 8));
            }
            c = mix(c, fog, std::pow(clamp01(z / far), 1.3f) * 0.95f);
            for (int y = top; y < lowest; ++y) canvas.at(sx, y) = c;
            lowest = top;
            if (lowest == 0) break;
        }
    }
    return to_indexed(canvas, {256, 0.6f});
}

} // namespace zq::pictures
