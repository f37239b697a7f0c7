#include "host/audio_capture.h"

#include <algorithm>

namespace zq::host {

namespace {

// The kits hand over sound in order, a piece overlapping the last by a period at most; what lies
// this far behind the newest piece is final and goes to the file, a quarter second at a time.
constexpr std::size_t kept_samples = 2 * audio_rate / 2;
constexpr std::size_t written_at_once = 2 * audio_rate / 4;

} // namespace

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
    const std::size_t end = written_ + samples_.size();
    if (start + 2 == end || start == end + 2) start = end;
    if (file_ && start > end + kept_samples) {
        // After a long silence: what is kept and the silence go to the file, not into memory.
        write_out(samples_.size());
        file_->append_silence(start - written_);
        written_ = start;
    }
    if (start < written_) {
        // Reaches back into what is written already: mixed there.
        const std::size_t early = std::min(stereo.size(), written_ - start);
        file_->mix_into(start, stereo.first(early));
        stereo = stereo.subspan(early);
        start = written_;
    }
    start -= written_;
    if (samples_.size() < start + stereo.size()) samples_.resize(start + stereo.size(), 0);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        const int mixed = samples_[start + i] + stereo[i];
        samples_[start + i] = static_cast<std::int16_t>(std::clamp(mixed, -32768, 32767));
    }
    if (file_ && samples_.size() >= kept_samples + written_at_once)
        write_out(samples_.size() - kept_samples);
}

void AudioCapture::write_out(std::size_t count) {
    file_->append(std::span(samples_).first(count));
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count));
    written_ += count;
}

void AudioCapture::stream_to(std::unique_ptr<WavWriter> file) {
    file_ = std::move(file);
    // Whatever came before is written out, so the file holds the whole timeline.
    file_->append(samples_);
    written_ += samples_.size();
    samples_.clear();
}

void AudioCapture::finish() {
    if (!file_) return;
    write_out(samples_.size());
    file_->finish();
    file_.reset();
}

} // namespace zq::host
