#pragma once
// Measures of rendered host audio (interleaved 16-bit stereo).
#include <cmath>
#include <cstdint>
#include <span>

namespace zq::test {

struct StereoMeasure {
    double left_rms = 0;
    double right_rms = 0;
    bool identical = true; // every frame has L == R
};

inline StereoMeasure measure_stereo(std::span<const std::int16_t> stereo) {
    StereoMeasure m;
    const std::size_t frames = stereo.size() / 2;
    if (frames == 0) return m;
    double left = 0, right = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double l = stereo[2 * i], r = stereo[2 * i + 1];
        left += l * l;
        right += r * r;
        if (stereo[2 * i] != stereo[2 * i + 1]) m.identical = false;
    }
    m.left_rms = std::sqrt(left / frames);
    m.right_rms = std::sqrt(right / frames);
    return m;
}

} // namespace zq::test
