/*
 * Builds smooth noise from a hash and keeps no state, so equal arguments give equal results. hash3
 * scrambles a lattice point, random01 scales it to a fraction, value_noise blends the four points
 * around a position, and fbm sums ever finer layers of that.
 */
#include "issue/sample/pictures/noise.h"

#include <cmath>

namespace zq::pictures {

std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float random01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(hash3(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

float value_noise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = random01(ix, iy, seed), b = random01(ix + 1, iy, seed);
    const float c = random01(ix, iy + 1, seed), d = random01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, int octaves, std::uint32_t seed, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value_noise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        amplitude *= gain;
        // Rotate between octaves so the grid does not show.
        const float nx = 1.6f * x - 1.2f * y, ny = 1.2f * x + 1.6f * y;
        // The rotation above also doubles the scale, as 1.6² + 1.2² = 4, so each octave is twice
        // as fine.
        x = nx + 17.3f;
        y = ny - 9.1f;
    }
    // octaves must be at least 1, or this divides zero by zero.
    return sum / total;
}

} // namespace zq::pictures
