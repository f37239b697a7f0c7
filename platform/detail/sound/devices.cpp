#include "platform/detail/sound/devices.h"

#include <algorithm>
#include <cmath>

namespace zq::sound {

namespace {
constexpr std::uint32_t pit_hz = 1'193'182;
constexpr std::uint32_t blaster_hz = 1'000'000;
// The PIT's divisors for the rates the kit offers.
constexpr long fastest_pit = 19;
constexpr long slowest_pit = 298;
// Time constants up to 233 (a divisor of 23): the fastest the DSP's 8-bit output goes.
constexpr long fastest_blaster = 23;
constexpr long slowest_blaster = 256;

std::uint16_t divisor_for(double clock, double rate, long fastest, long slowest) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(clock / rate), fastest, slowest));
}
} // namespace

DeviceRate device_rate(Device device, int replay_rate) {
    const double rate = std::clamp(replay_rate, lowest_replay_rate, highest_replay_rate);
    switch (traits_of(device).clock) {
    case RateClock::Pit:
        return {pit_hz, divisor_for(pit_hz, rate, fastest_pit, slowest_pit)};
    case RateClock::BlasterMono:
        return {blaster_hz, divisor_for(blaster_hz, rate, fastest_blaster, slowest_blaster)};
    case RateClock::BlasterStereo:
        // Left and right go out in turn, each at half the DSP's rate.
        return {blaster_hz / 2,
                divisor_for(blaster_hz, 2 * rate, fastest_blaster, slowest_blaster)};
    }
    return {pit_hz, fastest_pit};
}

DeviceFormat device_format(Device device, const DeviceRate& rate) {
    const DeviceTraits& traits = traits_of(device);
    const int levels = traits.pulse_width ? std::min<int>(rate.divisor, speaker_levels) : 256;
    return {traits.channels, levels, traits.cutoff_hz};
}

} // namespace zq::sound
