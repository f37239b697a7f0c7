#pragma once
// The output devices of the software-mixing kit and what each makes of a replay rate: the rate it
// really runs at (set by a PIT divisor or a Sound Blaster time constant), its channels and its
// output levels.
#include "platform/detail/sound/output_stage.h"

#include <array>
#include <cstdint>

namespace zq::sound {

enum class Device : std::uint8_t {
    DacLpt1,
    DacLpt2,
    DacPair, // a DAC on each printer port, left and right
    StereoDacLpt1,
    StereoDacLpt2,
    SoundBlaster,
    SoundBlasterPro,
    Speaker,
};
inline constexpr int device_count = 8;

// What sets a device's sample rate.
enum class RateClock : std::uint8_t {
    Pit,           // the timer interrupt writes each sample: 1,193,182 Hz / divisor
    BlasterMono,   // time constant: 1,000,000 Hz / (256 − constant)
    BlasterStereo, // the same, shared by the two channels
};

struct DeviceTraits {
    Device device;
    RateClock clock;
    int channels;
    bool pulse_width; // the speaker: as many levels as PIT counts in a sample, at most 64
    double cutoff_hz;
    bool uses_card; // asks for a port and an IRQ
};

inline constexpr std::array<DeviceTraits, device_count> device_traits = {{
    {Device::DacLpt1, RateClock::Pit, 1, false, 16'000, false},
    {Device::DacLpt2, RateClock::Pit, 1, false, 16'000, false},
    {Device::DacPair, RateClock::Pit, 2, false, 16'000, false},
    {Device::StereoDacLpt1, RateClock::Pit, 2, false, 16'000, false},
    {Device::StereoDacLpt2, RateClock::Pit, 2, false, 16'000, false},
    {Device::SoundBlaster, RateClock::BlasterMono, 1, false, 12'000, true},
    {Device::SoundBlasterPro, RateClock::BlasterStereo, 2, false, 16'000, true},
    {Device::Speaker, RateClock::Pit, 1, true, 8'000, false},
}};

inline constexpr const DeviceTraits& traits_of(Device device) {
    return device_traits[static_cast<std::size_t>(device)];
}

inline constexpr int lowest_replay_rate = 4'000;
inline constexpr int highest_replay_rate = 62'799; // the PIT at divisor 19
inline constexpr int speaker_levels = 64;

// The device's sample clock for a replay rate: clock_hz / divisor, per channel.
struct DeviceRate {
    std::uint32_t clock_hz = 0;
    std::uint16_t divisor = 1;
    int hz() const { return static_cast<int>((clock_hz + divisor / 2) / divisor); }
};

DeviceRate device_rate(Device device, int replay_rate);

// The device's output format at that rate.
DeviceFormat device_format(Device device, const DeviceRate& rate);

} // namespace zq::sound
