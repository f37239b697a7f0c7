/*
 * Takes a mix to the host in two steps. device_samples applies the volume and quantises at the
 * device's rate; process then repeats or skips those samples to reach the host's rate and smooths
 * each host channel. The frame counters and the filter state carry over between calls, so the cut
 * into blocks does not change which device sample a host frame takes.
 */
#include "platform/detail/sound/output_stage.h"

#include "host/host.h"
#include "platform/detail/sound/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq::sound {

namespace {
constexpr double int16_scale = 32'768.0;
constexpr int code_span = 65'536;

// Per-frame weight of a one-pole low-pass run at the host's rate. A 22,000 Hz device holds a
// 16,000 Hz cutoff down to 11,000, which gives about 0.76 at 48 kHz.
double smoothing_for(double cutoff_hz, int device_rate) {
    const double cutoff = std::min(cutoff_hz, device_rate / 2.0);
    return 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / host::audio_rate);
}

std::int16_t to_int16(double value) {
    return static_cast<std::int16_t>(std::clamp(rounded(value * int16_scale), -32'768L, 32'767L));
}
} // namespace

OutputStage::OutputStage(const DeviceFormat& format, int device_rate,
                         std::optional<ConstLevelTable> table)
    : format_(format), device_rate_(std::max(device_rate, 1)), table_(table),
      smoothing_(smoothing_for(format.cutoff_hz, device_rate_)) {
    format_.channels = std::clamp(format_.channels, 1, 2);
    // Level 0 selects the 16-bit path, so a missing table is never dereferenced.
    if (!table_) format_.levels = 0;
}

void OutputStage::device_samples(std::span<const float> mix, float gain,
                                 std::span<std::int16_t> out) const {
    if (format_.levels == 0) {
        for (std::size_t i = 0; i < mix.size(); ++i) out[i] = to_int16(mix[i] * gain);
        return;
    }
    // Codes around the silent one, each a fixed step of the 16-bit range.
    const auto& table = *table_;
    const int silent = silent_code(table);
    const int step = code_span / format_.levels;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const int code = table[level_index(mix[i] * gain)];
        // With 256 levels a step is 256, so code 255 over a silent 128 gives 127 × 256 = 32,512. A
        // silent code far from the middle could pass 16 bits, hence the clamp.
        out[i] = static_cast<std::int16_t>(std::clamp((code - silent) * step, -32'768, 32'767));
    }
}

void OutputStage::process(std::span<const float> mix, int volume, std::vector<std::int16_t>& device,
                          std::vector<std::int16_t>& host) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    const std::size_t frames = mix.size() / channels;
    const float gain = static_cast<float>(std::clamp(volume, 0, full_volume)) / full_volume;
    const std::size_t first = device.size();
    device.resize(first + frames * channels);
    device_samples(mix.first(frames * channels), gain, std::span(device).subspan(first));

    // Each host frame takes the device sample that was on the converter's output at its moment:
    // host frame h holds device frame h × device rate / host rate.
    const std::int64_t end = device_frames_ + static_cast<std::int64_t>(frames);
    // Rounded up, because a host frame belongs here while its source lies before `end`: at 22,000
    // Hz the first device frame covers host frames 0, 1 and 2.
    const std::int64_t host_end = (end * host::audio_rate + device_rate_ - 1) / device_rate_;
    const std::size_t host_first = host.size();
    host.resize(host_first +
                static_cast<std::size_t>(std::max<std::int64_t>(host_end - host_frames_, 0)) * 2);
    // Both pointers are taken after the resizes, which may move the vectors' storage.
    std::int16_t* out = host.data() + host_first;
    const std::int16_t* held = device.data() + first;
    const std::size_t right = channels == 2 ? 1 : 0;
    std::int64_t source = host_frames_ * device_rate_ / host::audio_rate;
    std::int64_t remainder = host_frames_ * device_rate_ % host::audio_rate;
    for (std::int64_t h = host_frames_; h < host_end; ++h) {
        const std::size_t at = static_cast<std::size_t>(source - device_frames_) * channels;
        analogue_[0] += smoothing_ * (held[at] / int16_scale - analogue_[0]);
        analogue_[1] += smoothing_ * (held[at + right] / int16_scale - analogue_[1]);
        *out++ = to_int16(analogue_[0]);
        *out++ = to_int16(analogue_[1]);
        remainder += device_rate_;
        // A device rate above the host's can pass several device frames in one host frame, so this
        // must loop.
        while (remainder >= host::audio_rate) {
            remainder -= host::audio_rate;
            ++source;
        }
    }
    host_frames_ = std::max(host_frames_, host_end);
    device_frames_ = end;
}

} // namespace zq::sound
