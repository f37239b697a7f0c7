#include "platform/detail/sound/output_stage.h"

#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq::sound {

namespace {
constexpr double int16_scale = 32'768.0;
constexpr int code_span = 65'536;

double smoothing_for(double cutoff_hz, int device_rate) {
    const double cutoff = std::min(cutoff_hz, device_rate / 2.0);
    return 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / host::audio_rate);
}

std::int16_t to_int16(double value) {
    return static_cast<std::int16_t>(
        std::clamp(std::lround(value * int16_scale), -32'768L, 32'767L));
}
} // namespace

OutputStage::OutputStage(const DeviceFormat& format, int device_rate,
                         std::optional<ConstLevelTable> table)
    : format_(format), device_rate_(std::max(device_rate, 1)), table_(table),
      smoothing_(smoothing_for(format.cutoff_hz, device_rate_)) {
    format_.channels = std::clamp(format_.channels, 1, 2);
    if (!table_) format_.levels = 0;
}

std::int16_t OutputStage::device_sample(float sum) const {
    if (format_.levels == 0) return to_int16(sum);
    // Codes around the silent one, each a fixed step of the 16-bit range.
    const auto& table = *table_;
    const int code = table[level_index(sum)];
    const int step = code_span / format_.levels;
    return static_cast<std::int16_t>(
        std::clamp((code - silent_code(table)) * step, -32'768, 32'767));
}

void OutputStage::process(std::span<const float> mix, int volume, std::vector<std::int16_t>& device,
                          std::vector<std::int16_t>& host) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    const std::size_t frames = mix.size() / channels;
    const float gain = static_cast<float>(std::clamp(volume, 0, full_volume)) / full_volume;
    const std::size_t first = device.size();
    for (std::size_t i = 0; i < frames * channels; ++i)
        device.push_back(device_sample(mix[i] * gain));

    // Each host frame takes the device sample that was on the converter's output at its moment.
    const std::int64_t end = device_frames_ + static_cast<std::int64_t>(frames);
    for (;;) {
        const std::int64_t source = host_frames_ * device_rate_ / host::audio_rate;
        if (source >= end) break;
        const std::size_t at = first + static_cast<std::size_t>(source - device_frames_) * channels;
        for (std::size_t side = 0; side < 2; ++side) {
            const double held = device[at + (channels == 2 ? side : 0)] / int16_scale;
            analogue_[side] += smoothing_ * (held - analogue_[side]);
            host.push_back(to_int16(analogue_[side]));
        }
        ++host_frames_;
    }
    device_frames_ = end;
}

} // namespace zq::sound
