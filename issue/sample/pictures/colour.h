#pragma once
// Colours as the generators mix them: linear floats, 0 to 1 per component.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zq::pictures {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

constexpr Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
constexpr Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
constexpr Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
constexpr Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

// A colour written as 0xRRGGBB, the way artists give them.
constexpr Rgb hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

constexpr Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

constexpr float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

constexpr Rgb clamp01(Rgb c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}

constexpr float smoothstep(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

inline float luminance(Rgb c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// A colour along a list of evenly spaced stops, t from 0 to 1.
template <std::size_t N>
Rgb gradient(const Rgb (&stops)[N], float t) {
    const float pos = clamp01(t) * static_cast<float>(N - 1);
    const auto i = std::min(static_cast<std::size_t>(pos), N - 2);
    return mix(stops[i], stops[i + 1], pos - static_cast<float>(i));
}

} // namespace zq::pictures
