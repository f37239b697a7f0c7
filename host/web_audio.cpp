/*
 * Passes the program's sound to the page and reads back how much is queued, converting between
 * durations and the stereo frames the page counts in.
 */
#include "host/web_audio.h"

#include "host/sound_lateness.h"
#include "host/web_page.h"

namespace zq::host {

namespace {
double frames_for(Nanos duration) {
    return static_cast<double>(duration * audio_rate / seconds);
}
} // namespace

WebAudio::WebAudio() {
    zq49_audio_limits(frames_for(sound_start_lead), frames_for(sound_backlog_most));
}

void WebAudio::play(std::span<const std::int16_t> stereo, Nanos) {
    // Two interleaved samples make one frame: 960 samples go out as 480 frames.
    if (!stereo.empty()) zq49_audio_play(stereo.data(), stereo.size() / 2);
}

std::optional<Nanos> WebAudio::queued() const {
    const double frames = zq49_audio_queued();
    if (frames < 0) return std::nullopt;
    return static_cast<Nanos>(frames * static_cast<double>(seconds) / audio_rate);
}

} // namespace zq::host
