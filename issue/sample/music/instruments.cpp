#include "issue/sample/music/instruments.h"

#include "issue/sample/music/dsp.h"

#include <cmath>
#include <string>

namespace zq {
namespace {

// Samples per cycle of C-4 at the C-2 rate, and the length of the loops of tuned instruments.
constexpr int cycle = 32;
constexpr int loop_cycles = 64;
constexpr int loop_size = cycle * loop_cycles;
constexpr double peak = 0.97;

std::size_t samples_for(double seconds, double rate) {
    return static_cast<std::size_t>(seconds * rate) & ~std::size_t{1};
}

// loop_start and loop_end count from the signal's start and must be even.
Instrument looped(std::string name, const Signal& signal, std::size_t loop_start,
                  std::size_t loop_end, int volume) {
    Instrument instrument{std::move(name), to_sample_data(signal), volume};
    instrument.loop_start = loop_start + 2; // after the two leading zero bytes
    instrument.loop_length = loop_end - loop_start;
    return instrument;
}

Instrument one_shot(std::string name, const Signal& signal, int volume) {
    return Instrument{std::move(name), to_sample_data(signal), volume};
}

// A band-limited saw of `cycles` whole cycles over `length` samples, harmonics softened.
void add_saw(Signal& signal, int cycles, double gain) {
    const double length = static_cast<double>(signal.size());
    const int harmonics = static_cast<int>(signal.size() / 2 / cycles) - 1;
    for (int k = 1; k <= harmonics; ++k) {
        const double softening = 1.0 / (1.0 + (k / 7.0) * (k / 7.0));
        const double amplitude = gain * softening / k;
        for (std::size_t n = 0; n < signal.size(); ++n)
            signal[n] += amplitude * sine_turns(static_cast<double>(k) * cycles * n / length);
    }
}

Signal detuned_saws(std::size_t length) {
    Signal saws(length, 0.0);
    for (const int cycles : {loop_cycles - 1, loop_cycles, loop_cycles + 1})
        add_saw(saws, cycles, 1.0);
    return saws;
}

// A band-limited pulse whose duty follows `duty(n)`; the harmonic sum of a pulse of duty d.
template <typename Duty>
Signal pulse_wave(std::size_t length, Duty duty) {
    constexpr double pi = two_pi / 2;
    Signal signal(length, 0.0);
    constexpr int harmonics = cycle / 2 - 1;
    for (std::size_t n = 0; n < length; ++n) {
        const double d = duty(n);
        const double phase = static_cast<double>(n % cycle) / cycle;
        double sum = 0;
        for (int k = 1; k <= harmonics; ++k) {
            const double softening = 1.0 / (1.0 + (k / 10.0) * (k / 10.0));
            sum += softening * (2.0 / (pi * k)) * sine_turns(k * d / 2) *
                   sine_turns(k * (phase - d / 2) + 0.25);
        }
        signal[n] = sum;
    }
    return signal;
}

// Noise brightened by two first differences, so cymbals and hats hiss rather than rumble.
Signal bright_noise(std::size_t length, std::uint32_t seed) {
    Noise noise(seed);
    Signal signal(length);
    double previous = 0;
    double previous_difference = 0;
    for (double& s : signal) {
        const double x = noise.next();
        const double difference = x - previous;
        s = difference - 0.5 * previous_difference;
        previous = x;
        previous_difference = difference;
    }
    return signal;
}

Signal decaying(Signal signal, double rate, double time_constant) {
    for (std::size_t n = 0; n < signal.size(); ++n)
        signal[n] *= exponential(-static_cast<double>(n) / (rate * time_constant));
    return signal;
}

// A sine swept down from a click, at the given rate, 0.3 s.
Signal kick_signal(double rate) {
    const std::size_t length = samples_for(0.3, rate);
    Noise noise(0x4B1C);
    Signal signal(length);
    double phase = 0;
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double frequency = 48.0 + 130.0 * exponential(-t / 0.025);
        phase += frequency / rate;
        const double body = sine_turns(phase) * exponential(-t / 0.11);
        const double click = noise.next() * exponential(-t / 0.002);
        signal[n] = soft_clip(2.2 * body + 0.4 * click);
    }
    return signal;
}

} // namespace

Instrument make_pluck_bass() {
    // A 127-sample delay, the two-point average (half a sample) and a half-sample all-pass make
    // a loop of exactly 128 samples: C-2 at the C-2 rate.
    constexpr int period = 4 * cycle;
    constexpr int delay = period - 1;
    constexpr double allpass = 1.0 / 3.0; // (1 - d) / (1 + d) for d = 1/2
    constexpr double loss = 0.9985;
    const std::size_t length = 48 * period;
    const std::size_t loop_start = length - 8 * period;

    // The excitation: a saw (for body) and a little filtered noise (for the pluck).
    Noise noise(0xBA55);
    Signal line(delay);
    double smoothed = 0;
    for (int n = 0; n < delay; ++n) {
        smoothed += 0.5 * (noise.next() - smoothed);
        line[n] = 0.8 * (1.0 - 2.0 * n / delay) + 0.35 * smoothed;
    }
    Signal signal(length);
    std::size_t head = 0;
    double previous = 0;
    double allpass_in = 0;
    double allpass_out = 0;
    for (std::size_t n = 0; n < length; ++n) {
        const double current = line[head];
        const double averaged = 0.5 * (current + previous);
        previous = current;
        const double out = allpass * averaged + allpass_in - allpass * allpass_out;
        allpass_in = averaged;
        allpass_out = out;
        line[head] = loss * out;
        head = (head + 1) % delay;
        signal[n] = current;
    }
    remove_dc(signal);
    crossfade_loop(signal, loop_start, length, 2 * period);
    for (double& s : signal) s = soft_clip(1.6 * s);
    normalize(signal, peak);
    return looped("pluck bass", signal, loop_start, length, 44);
}

Instrument make_pulse_lead() {
    // The width sweeps from 15 % to 50 % and back over the loop, a whole sine so the loop is
    // smooth.
    Signal signal = pulse_wave(loop_size, [](std::size_t n) {
        return 0.325 - 0.175 * sine_turns(static_cast<double>(n) / loop_size + 0.25);
    });
    normalize(signal, peak);
    return looped("pulse lead", signal, 0, loop_size, 44);
}

Instrument make_square_lead() {
    Signal signal = pulse_wave(8 * cycle, [](std::size_t) { return 0.25; });
    normalize(signal, peak);
    return looped("square lead", signal, 0, 8 * cycle, 40);
}

Instrument make_saw_pad() {
    // A swell into the loop: the attack is the loop's own waveform, faded in.
    const Signal saws = detuned_saws(loop_size);
    constexpr std::size_t attack = loop_size;
    Signal signal(attack + loop_size);
    for (std::size_t n = 0; n < signal.size(); ++n) {
        const double ramp = n < attack ? static_cast<double>(n) / attack : 1.0;
        signal[n] = ramp * saws[n % loop_size];
    }
    normalize(signal, peak);
    return looped("saw pad", signal, attack, attack + loop_size, 40);
}

Instrument make_saw_stab() {
    const std::size_t length = samples_for(0.4, rate_c2);
    const Signal saws = detuned_saws(loop_size);
    Signal signal(length);
    for (std::size_t n = 0; n < length; ++n) signal[n] = saws[n % loop_size];
    signal = decaying(std::move(signal), rate_c2, 0.12);
    normalize(signal, peak);
    return one_shot("saw stab", signal, 40);
}

Instrument make_bell() {
    struct Partial {
        double ratio, gain, time_constant;
    };
    constexpr Partial partials[] = {
        {1.0, 1.0, 0.6}, {2.0, 0.45, 0.35}, {2.76, 0.3, 0.25}, {4.07, 0.2, 0.15}, {5.43, 0.1, 0.1}};
    const std::size_t length = samples_for(1.5, rate_c2);
    const double fundamental = rate_c2 / cycle;
    Signal signal(length, 0.0);
    for (const Partial& p : partials)
        for (std::size_t n = 0; n < length; ++n) {
            const double t = static_cast<double>(n) / rate_c2;
            signal[n] +=
                p.gain * exponential(-t / p.time_constant) * sine_turns(p.ratio * fundamental * t);
        }
    normalize(signal, peak);
    return one_shot("glass bell", signal, 64);
}

Instrument make_kick() {
    Signal signal = kick_signal(rate_c2);
    normalize(signal, peak);
    return one_shot("kick", signal, 64);
}

Instrument make_snare() {
    const std::size_t length = samples_for(0.22, rate_c3);
    const Signal hiss = bright_noise(length, 0x5AE3);
    Noise noise(0x5AE4);
    Signal signal(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate_c3;
        const double tone = 0.7 * sine_turns(185.0 * t) + 0.35 * sine_turns(330.0 * t);
        const double rattle = 0.5 * hiss[n] + 0.5 * noise.next();
        signal[n] = soft_clip(
            1.5 * (tone * exponential(-t / 0.035) + 0.9 * rattle * exponential(-t / 0.07)));
    }
    normalize(signal, peak);
    return one_shot("snare", signal, 56);
}

Instrument make_closed_hat() {
    const std::size_t length = samples_for(0.06, rate_c3);
    Signal signal = decaying(bright_noise(length, 0x4A77), rate_c3, 0.012);
    normalize(signal, peak);
    return one_shot("closed hat", signal, 32);
}

Instrument make_open_hat() {
    const std::size_t length = samples_for(0.35, rate_c3);
    Signal signal = decaying(bright_noise(length, 0x0BE7), rate_c3, 0.1);
    normalize(signal, peak);
    return one_shot("open hat", signal, 28);
}

Instrument make_crash() {
    // The kick is mixed in: with the drums on one channel, a crash on the downbeat would
    // otherwise cut the kick.
    const std::size_t length = samples_for(1.2, rate_c3);
    Signal signal = decaying(bright_noise(length, 0xC7A5), rate_c3, 0.4);
    normalize(signal, 0.55);
    const Signal kick = kick_signal(rate_c3);
    for (std::size_t n = 0; n < kick.size(); ++n) signal[n] += 0.6 * kick[n];
    normalize(signal, peak);
    return one_shot("kick and crash", signal, 56);
}

} // namespace zq
