/*
 * Provides the arithmetic for synthesizing samples: sine and exponential by power series,
 * repeatable noise, and in-place passes over a signal of doubles. Conversion to 8-bit data comes
 * last, because it clamps and rounds away what the other steps still need.
 */
#include "issue/sample/music/dsp.h"

#include <algorithm>
#include <cmath>

namespace zq {

// Folds the angle into a quarter turn either side of zero, where the Taylor series up to x^19
// converges quickly. For example, 0.4 turns becomes 0.1, which has the same sine.
double sine_turns(double turns) {
    double t = turns - std::floor(turns); // [0, 1)
    if (t >= 0.5) t -= 1.0;               // [-0.5, 0.5)
    if (t > 0.25) t = 0.5 - t;
    if (t < -0.25) t = -0.5 - t; // [-0.25, 0.25]: sin is odd and symmetric about ±1/4
    const double x = two_pi * t;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 9; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

// Relies on e^x = (e^(x/2))^2: for x = 3 the argument is halved three times to 0.375, and the sum
// is then squared three times.
double exponential(double x) {
    // Halve the argument until the series converges fast, then square back.
    int halvings = 0;
    while (std::fabs(x) > 0.5) {
        x *= 0.5;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term *= x / n;
        sum += term;
    }
    for (; halvings > 0; --halvings) sum *= sum;
    return sum;
}

double soft_clip(double x) {
    return x / (1.0 + std::fabs(x));
}

// A xorshift step never leaves a state of zero, which is why the constructor replaces a zero seed
// with 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

void normalize(Signal& signal, double peak) {
    double loudest = 0;
    for (const double s : signal) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty signal stays as it is, which avoids dividing by zero.
    if (loudest == 0) return;
    const double gain = peak / loudest;
    for (double& s : signal) s *= gain;
}

void remove_dc(Signal& signal) {
    // A one-pole high-pass at a few hertz.
    constexpr double pole = 0.995;
    double previous_in = 0;
    double previous_out = 0;
    for (double& s : signal) {
        const double out = s - previous_in + pole * previous_out;
        previous_in = s;
        previous_out = out;
        s = out;
    }
}

void crossfade_loop(Signal& signal, std::size_t loop_start, std::size_t loop_end,
                    std::size_t fade) {
    // The blend reads the samples before loop_start, so the fade cannot be longer than that
    // lead-in; a loop_start of 0 leaves the signal unchanged.
    fade = std::min({fade, loop_start, loop_end - loop_start});
    for (std::size_t i = 0; i < fade; ++i) {
        // The weights lie strictly between 0 and 1: a fade of 3 gives 1/4, 1/2 and 3/4. The loop's
        // end thus approaches the sample that leads into loop_start.
        const double w = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
        double& tail = signal[loop_end - fade + i];
        tail = (1 - w) * tail + w * signal[loop_start - fade + i];
    }
}

std::vector<std::int8_t> to_sample_data(const Signal& signal) {
    std::vector<std::int8_t> data{0, 0};
    for (const double s : signal) {
        // Clamping first keeps the rounded value within -127 to 127, so the cast cannot overflow.
        const double clamped = std::clamp(s, -1.0, 1.0);
        data.push_back(static_cast<std::int8_t>(std::lround(clamped * 127.0)));
    }
    if (data.size() % 2 != 0) data.push_back(0);
    return data;
}

} // namespace zq
