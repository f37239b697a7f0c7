/*
 * Ray traces six spheres on a checked floor. The picture function sends four rays per pixel to
 * shade, which asks trace for the nearest hit, lights it and calls itself along the mirrored
 * direction; a ray that hits nothing returns the sky. trace relies on unit directions, so each
 * direction is normalized before it is passed on. A final step reduces the canvas to at most 256
 * colours.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/quantize.h"
#include "issue/sample/pictures/vec3.h"

#include <array>
#include <cmath>
#include <optional>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int samples = 2; // per axis
constexpr int max_depth = 5;

struct Sphere {
    Vec3 centre;
    float radius;
    Rgb colour;
    float reflectivity;
};

// Each centre's height equals its radius, so every sphere rests on the floor at y = 0.
constexpr std::array spheres = {
    Sphere{{0.0f, 1.6f, 0.0f}, 1.6f, hex(0xE8ECF4), 0.85f},   // the big mirror ball
    Sphere{{-3.0f, 1.0f, 1.2f}, 1.0f, hex(0xD8282A), 0.35f},  // red
    Sphere{{2.9f, 1.1f, 0.9f}, 1.1f, hex(0x2A5AE8), 0.4f},    // blue
    Sphere{{1.5f, 0.55f, 2.6f}, 0.55f, hex(0xF0B428), 0.55f}, // gold
    Sphere{{-1.4f, 0.45f, 2.8f}, 0.45f, hex(0x30C060), 0.3f}, // green
    Sphere{{-1.9f, 0.8f, -2.6f}, 0.8f, hex(0xC040C8), 0.3f},  // violet, behind
};

const Vec3 light_dir = normalize({-0.7f, 0.6f, 0.25f});

struct Hit {
    float t;
    Vec3 point, normal;
    Rgb colour;
    float reflectivity;
};

Rgb sky(Vec3 d) {
    const float up = std::max(0.0f, d.y);
    Rgb c = mix(hex(0xF6D2B0), hex(0x2A4C9A), std::pow(up, 0.55f));
    const float sun = std::max(0.0f, dot(d, light_dir));
    return c + hex(0xFFF0D0) * (std::pow(sun, 400.0f) * 2 + std::pow(sun, 12.0f) * 0.25f);
}

std::optional<Hit> trace(Vec3 origin, Vec3 dir) {
    std::optional<Hit> best;
    for (const Sphere& s : spheres) {
        const Vec3 oc = origin - s.centre;
        const float b = dot(oc, dir);
        // Leaves out the quadratic's leading factor, which is 1 for a unit direction.
        const float disc = b * b - (dot(oc, oc) - s.radius * s.radius);
        if (disc < 0) continue;
        const float t = -b - std::sqrt(disc);
        // Hits nearer than 0.001 are dropped so that a ray does not meet the surface it starts
        // from.
        if (t > 1e-3f && (!best || t < best->t)) {
            const Vec3 p = origin + dir * t;
            best = Hit{t, p, normalize(p - s.centre), s.colour, s.reflectivity};
        }
    }
    if (dir.y < 0) {
        const float t = -origin.y / dir.y;
        if (t > 1e-3f && (!best || t < best->t)) {
            const Vec3 p = origin + dir * t;
            // floor keeps the squares equal across zero, where truncation would make a double one,
            // and the & 1 also works for negative sums: (-0.5, 0.5) gives -1, a dark square.
            const bool dark =
                (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.z))) & 1;
            // The checks fade to an even tone far away instead of flickering.
            const float far = clamp01((t - 12) / 30);
            const Rgb check = mix(dark ? hex(0x1A1C28) : hex(0xE4E0D6), hex(0x7C7A80), far);
            best = Hit{t, p, {0, 1, 0}, check, 0.28f};
        }
    }
    return best;
}

// light_dir points upwards, so the floor cannot block it; only spheres cast shadows.
bool in_shadow(Vec3 p) {
    return trace(p, light_dir).has_value();
}

Rgb shade(Vec3 origin, Vec3 dir, int depth) {
    const std::optional<Hit> hit = trace(origin, dir);
    if (!hit) return sky(dir);
    const Vec3 n = hit->normal;
    const float lambert = std::max(0.0f, dot(n, light_dir));
    const bool shadow = lambert > 0 && in_shadow(hit->point + n * 1e-3f);
    const float direct = shadow ? 0 : lambert;
    // Sky light from above, weaker for faces turned down.
    const float ambient = 0.22f + 0.18f * n.y;
    Rgb c = hit->colour * (ambient + 0.85f * direct);
    if (!shadow) {
        const Vec3 h = normalize(light_dir - dir);
        c = c + Rgb{1, 0.97f, 0.9f} * (std::pow(std::max(0.0f, dot(n, h)), 90.0f) * 0.9f);
    }
    // Depth 0 is the camera ray, so at most five reflections follow it.
    if (depth < max_depth && hit->reflectivity > 0) {
        const Vec3 r = normalize(reflect(dir, n));
        // Fresnel: glancing views mirror more.
        const float fresnel = hit->reflectivity + (1 - hit->reflectivity) *
                                                      std::pow(1 - std::abs(dot(dir, n)), 5.0f) *
                                                      0.6f;
        // The mirror ball goes from 0.85 seen head on to 0.85 + 0.15 * 0.6 = 0.94 at a grazing
        // angle.
        c = mix(c, shade(hit->point + n * 1e-3f, r, depth + 1), clamp01(fresnel));
    }
    // Starts 18 units along this ray and is complete at 58. Fading to the sky in the same
    // direction lets the floor meet the horizon without a hard line.
    const float fog = clamp01((hit->t - 18) / 40);
    return mix(c, sky(dir), fog);
}

} // namespace

IndexedImage spheres_picture() {
    Canvas canvas(width, height);
    const Vec3 eye{0.8f, 3.0f, 8.2f};
    const Vec3 target{0.0f, 0.55f, 0.0f};
    const Vec3 forward = normalize(target - eye);
    const Vec3 right = normalize(cross(forward, {0, 1, 0}));
    const Vec3 up = cross(right, forward);
    const float focal = 1.25f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum{};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Dividing both axes by half the height keeps the pixels square; u runs from
                    // about -1.33 to 1.33.
                    const float u = (static_cast<float>(x) + (sx + 0.5f) / samples - width / 2.0f) /
                                    (height / 2.0f);
                    const float v =
                        (static_cast<float>(y) + (sy + 0.5f) / samples - height / 2.0f) /
                        (height / 2.0f);
                    // v grows downwards with the rows, hence the minus.
                    const Vec3 dir = normalize(forward * focal + right * u - up * v);
                    // Clamping each sample first stops a very bright one from drowning the other
                    // three: 4, 0, 0, 0 averages to 0.25, not 1.
                    sum = sum + clamp01(shade(eye, dir, 0));
                }
            canvas.at(x, y) = sum * (1.0f / (samples * samples));
        }
    return to_indexed(canvas, {256, 0.7f});
}

} // namespace zq::pictures
