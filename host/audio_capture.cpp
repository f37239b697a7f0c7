#include "host/audio_capture.h"

#include <algorithm>

namespace zq::host {

std::int64_t sample_frame_at(Nanos at) {
    // Split to keep the product in range for runs of any length.
    const Nanos whole = at / seconds;
    const Nanos part = at % seconds;
    return whole * audio_rate + part * audio_rate / seconds;
}

void AudioCapture::add(std::span<const std::int16_t> stereo, Nanos at) {
    if (stereo.empty() || at < 0) return;
    auto start = static_cast<std::size_t>(sample_frame_at(at)) * 2;
    // A piece that follows the last within one frame continues it: rounding of its start time
    // must not open a gap or double a sample.
    const std::size_t end = samples_.size();
    if (start + 2 == end || start == end + 2) start = end;
    if (samples_.size() < start + stereo.size()) samples_.resize(start + stereo.size(), 0);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        const int mixed = samples_[start + i] + stereo[i];
        samples_[start + i] = static_cast<std::int16_t>(std::clamp(mixed, -32768, 32767));
    }
}

} // namespace zq::host
