#pragma once
// Building blocks for synthesizing samples. Only IEEE basic arithmetic is used (no libm
// transcendentals), so the same source gives the same sample bytes on every machine.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq {

// Sample rates at which a sample sounds at its own pitch when played at C-2 and C-3.
inline constexpr double rate_c2 = 7'093'789.2 / (2 * 428);
inline constexpr double rate_c3 = 7'093'789.2 / (2 * 214);

inline constexpr double two_pi = 6.283185307179586476925;

// sin(2π·turns).
double sine_turns(double turns);
// e^x.
double exponential(double x);
// A smooth saturation that keeps |x| < 1.
double soft_clip(double x);

// A small fixed-seed noise source: the same seed gives the same noise everywhere.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // Uniform in [-1, 1).
    double next();

  private:
    std::uint32_t state_;
};

using Signal = std::vector<double>;

// Scales so that the loudest sample reaches `peak` (of 1.0).
void normalize(Signal& signal, double peak);
// Removes a constant offset and very low rumble.
void remove_dc(Signal& signal);
// Blends the `fade` samples before loop_end into those before loop_start, so that the jump from
// the loop's end back to its start is seamless.
void crossfade_loop(Signal& signal, std::size_t loop_start, std::size_t loop_end, std::size_t fade);
// Signed 8-bit sample data: two zero bytes first (the format's convention), then the signal at
// full scale ±1 → ±127, padded with a zero to a whole number of words.
std::vector<std::int8_t> to_sample_data(const Signal& signal);

} // namespace zq
