#pragma once
// What an output device makes of a mix: its own sample format at its own rate (8-bit codes or
// pulse widths through a level table, or 16-bit samples), held from one device sample to the next
// as the converter's output was, smoothed a little as the analogue stage did, and delivered as the
// host's 48 kHz 16-bit stereo.
#include "platform/detail/sound/level_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::sound {

struct DeviceFormat {
    int channels = 1;          // 1: the same signal on both host channels
    int levels = 256;          // output codes; 0: 16-bit samples, no level table
    double cutoff_hz = 16'000; // the analogue stage's gentle low-pass
};

inline constexpr int full_volume = 64;

class OutputStage {
  public:
    // `table` is read at each block (the kit may adapt it); it is not used for 16-bit formats.
    OutputStage(const DeviceFormat& format, int device_rate,
                std::optional<ConstLevelTable> table = std::nullopt);

    const DeviceFormat& format() const { return format_; }
    int device_rate() const { return device_rate_; }

    // Turns `mix` (device-rate frames, format().channels each) at master volume `volume` (64 is
    // full) into the device's samples, appended to `device` as 16-bit values, and into the host's
    // stereo frames, appended to `host`.
    void process(std::span<const float> mix, int volume, std::vector<std::int16_t>& device,
                 std::vector<std::int16_t>& host);

  private:
    // The device's samples for `mix` at `gain`, into `out` (as long as `mix`).
    void device_samples(std::span<const float> mix, float gain, std::span<std::int16_t> out) const;

    DeviceFormat format_;
    int device_rate_;
    std::optional<ConstLevelTable> table_;
    std::int64_t device_frames_ = 0; // consumed so far
    std::int64_t host_frames_ = 0;   // emitted so far
    double smoothing_ = 1.0;
    std::array<double, 2> analogue_{}; // the low-pass's state, per host channel
};

} // namespace zq::sound
