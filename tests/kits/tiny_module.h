#pragma once
// A ProTracker module small enough to build in a test: one looping square-wave sample struck once
// on one channel, in a song of a few orders at the default speed (6 ticks a row, 50 ticks a
// second: 7.68 s a pattern).
#include <cstdint>
#include <vector>

namespace zq::test {

struct TinyModuleShape {
    int channel = 0;  // 0 and 3 sound on the left, 1 and 2 on the right
    int patterns = 2; // the order list plays them in turn
    int orders = 4;
    int amplitude = 100; // of the square wave, in signed 8-bit steps
};

std::vector<std::uint8_t> tiny_module(const TinyModuleShape& shape = {});

inline constexpr double seconds_per_pattern = 64.0 * 6 / 50;

} // namespace zq::test
