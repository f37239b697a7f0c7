/*
 * Paints a ringed planet on a star field, with the curve of a moon along the bottom and two
 * captions. For each pixel wide350_picture mixes layers from back to front: space, glow, the far
 * half of the ring, the planet, the near half, the moon. The planet and moon functions also hand
 * back a cover from 0 to 1 that softens their edges. The canvas becomes an indexed image after the
 * captions are painted.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/letter_paint.h"
#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"

#include <cmath>

namespace zq::pictures {
namespace {

// A 640-wide picture of 351 rows; the reader blanks from row 349 down.
constexpr int width = 640;
constexpr int height = 351;
constexpr float planet_x = 430, planet_y = 140, planet_r = 96;
constexpr float ring_tilt = -0.26f, ring_squash = 0.24f;
// The centre lies far below the picture, so just the cap of the disc shows, starting at row 1230 -
// 960 = 270.
constexpr float moon_cx = 180, moon_cy = 1230, moon_r = 960;

Rgb space(int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float cloud = fbm(fx / 150.0f, fy / 110.0f, 6, 41);
    const float wisp = fbm(fx / 60.0f + 3, fy / 60.0f, 5, 43);
    Rgb c = mix(hex(0x020210), hex(0x301050), smoothstep(0.45f, 0.8f, cloud));
    c = c + hex(0x104858) * (0.6f * smoothstep(0.55f, 0.85f, wisp) * smoothstep(0.4f, 0.7f, cloud));
    const std::uint32_t h = hash3(x, y, 44);
    if ((h & 0x1FF) < 2) c = c + Rgb{1, 1, 1} * (0.3f + 0.7f * random01(x, y, 45));
    return c;
}

// Ring coordinates: distance from the planet's centre in the ring plane, and whether the point
// lies on the near side of the planet.
struct RingPoint {
    float radius;
    bool near;
};

RingPoint ring_point(float x, float y) {
    const float dx = x - planet_x, dy = y - planet_y;
    const float c = std::cos(ring_tilt), s = std::sin(ring_tilt);
    // Turns the offset onto the ring's long and short axes. Dividing ry by the squash undoes the
    // foreshortening: 24 pixels along the short axis count as 24 / 0.24 = 100.
    const float rx = c * dx + s * dy, ry = -s * dx + c * dy;
    return {std::sqrt(rx * rx + (ry / ring_squash) * (ry / ring_squash)), ry > 0};
}

float ring_density(float r) {
    // In planet radii: the ring spans 1.35 to 2.25, or 129.6 to 216 pixels.
    const float t = r / planet_r;
    if (t < 1.35f || t > 2.25f) return 0;
    // Stays at about 0.1 or more, which keeps the density from going negative under the square
    // root in wide350_picture.
    const float bands = 0.55f + 0.45f * std::sin(t * 38) * std::sin(t * 11 + 1);
    const float gap = (t > 1.78f && t < 1.84f) ? 0.1f : 1.0f;
    return bands * gap * smoothstep(1.35f, 1.42f, t) * (1 - smoothstep(2.15f, 2.25f, t));
}

Rgb planet_surface(float x, float y, float& cover) {
    const float dx = (x - planet_x) / planet_r, dy = (y - planet_y) / planet_r;
    const float d2 = dx * dx + dy * dy;
    cover = clamp01((1 - std::sqrt(d2)) * planet_r + 0.5f);
    // Beyond the disc 1 - d2 would be negative under the root. cover is set before this, since it
    // is still above 0 for half a pixel outside the edge.
    if (d2 >= 1) return {};
    const float nz = std::sqrt(1 - d2);
    const float lat = dy + 0.25f * dx; // the bands follow the ring's tilt
    const float turb = fbm(dx * 3 + 5, lat * 14, 5, 51);
    const float band = 0.5f + 0.5f * std::sin(lat * 22 + turb * 5);
    Rgb c = mix(hex(0xA05A2A), hex(0xF4DCB0), band);
    c = mix(c, hex(0x6A3A22), smoothstep(0.6f, 0.9f, turb) * 0.5f);
    // Dot product of the sphere's normal (dx, dy, nz) and a light direction of length about 1,
    // from the upper left in front; the side turned away clamps to 0.
    const float light = clamp01(-0.62f * dx - 0.35f * dy + 0.7f * nz);
    const float rim = std::pow(1 - nz, 3.0f);
    return c * (0.05f + 1.05f * light) + hex(0xFFB070) * (0.5f * rim * light);
}

Rgb moon(int x, int y, float& cover) {
    const float dx = static_cast<float>(x) - moon_cx, dy = static_cast<float>(y) - moon_cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    cover = clamp01(moon_r - d + 0.5f);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float ground = fbm(fx / 30.0f, fy / 9.0f, 6, 61);
    // Maria: broad dark plains, foreshortened towards the horizon.
    const float crater = fbm(fx / 90.0f, fy / 22.0f, 4, 62);
    const float hollow = smoothstep(0.5f, 0.75f, crater);
    const float lift = 1 - (moon_r - d) / 60.0f; // brighter at the far edge
    Rgb c = mix(hex(0x3A3A44), hex(0x9A98A0), ground) * (0.55f + 0.45f * clamp01(lift));
    return c * (1 - 0.3f * hollow) +
           hex(0xFFE0C0) * (0.35f * std::exp(-std::max(0.0f, moon_r - d) / 3.0f));
}

} // namespace

IndexedImage wide350_picture() {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Rgb c = space(x, y);
            // Atmosphere glow around the planet.
            const float pd =
                std::sqrt((px - planet_x) * (px - planet_x) + (py - planet_y) * (py - planet_y));
            c = c + hex(0xFF8040) * (0.35f * std::exp(-std::max(0.0f, pd - planet_r) / 14.0f));
            const RingPoint ring = ring_point(px, py);
            const Rgb ring_colour = mix(hex(0x4A5468), hex(0xE4E8F4), ring_density(ring.radius));
            // The root makes thin parts more opaque: density 0.25 gives 0.92 * 0.5 = 0.46.
            const float ring_alpha = 0.92f * std::sqrt(ring_density(ring.radius));
            if (!ring.near) c = mix(c, ring_colour, ring_alpha);
            float cover = 0;
            const Rgb surface = planet_surface(px, py, cover);
            c = mix(c, surface, cover);
            // Must come after the planet is mixed in. The two tests on near exclude each other, so
            // a pixel gets the ring once, behind the planet or in front.
            if (ring.near) {
                c = mix(c, ring_colour, ring_alpha);
            }
            float ground = 0;
            const Rgb m = moon(x, y, ground);
            canvas.at(x, y) = mix(c, m, ground);
        }
    paint_small_text(canvas, U"A GY\u0170R\u0170S \u00D3RI\u00C1S", 24, 24, 2, hex(0xE8D8FF), 0.8f,
                     hex(0x000008));
    paint_small_text(canvas, U"640 \u00D7 350", 24, 50, 1, hex(0x9AA8D8), 0.8f, hex(0x000008));
    return to_indexed(canvas, {256, 0.6f});
}

} // namespace zq::pictures
