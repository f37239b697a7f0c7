#pragma once
// A ProTracker module small enough to build in a test: one looping sample (a square wave or a
// sawtooth) struck once on one channel or two, in a song of a few orders at the default speed (6
// ticks a row, 50 ticks a second: 7.68 s a pattern).
#include <cstdint>
#include <vector>

namespace zq::test {

struct TinyModuleShape {
    int channel = 0;  // 0 and 3 sound on the left, 1 and 2 on the right
    int patterns = 2; // the order list plays them in turn
    int orders = 4;
    int amplitude = 100;     // of the wave, in signed 8-bit steps
    bool saw = false;        // a sawtooth of 32 steps instead of the square
    int second_channel = -1; // strikes the sample here too, a major third higher
};

std::vector<std::uint8_t> tiny_module(const TinyModuleShape& shape = {});

inline constexpr double seconds_per_pattern = 64.0 * 6 / 50;

} // namespace zq::test
