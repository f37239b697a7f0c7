/*
 * Turns a target time into a total of device frames and mixes just those still owed. Totals count
 * from the start of the song, so the rounding of one block never adds to the next.
 */
#include "platform/detail/sound/music_stream.h"

namespace zq::sound {

MusicStream::MusicStream(std::unique_ptr<ModulePlayer> player, OutputStage stage, Nanos start)
    : player_(std::move(player)), stage_(std::move(stage)), start_(start) {}

std::int64_t MusicStream::frames_by(Nanos t) const {
    if (t <= start_) return 0;
    return (t - start_) * stage_.device_rate() / host::seconds;
}

SoundBlock MusicStream::render_until(Nanos until, int volume) {
    const std::int64_t first = frames_;
    const std::int64_t last = frames_by(until);
    const Nanos block_start = start_ + first * host::seconds / stage_.device_rate();
    mix_.clear();
    device_.clear();
    host_.clear();
    // When no new frame is due, the spans come back empty and the song stays put.
    if (last > first) {
        const auto channels = static_cast<std::size_t>(stage_.format().channels);
        mix_.resize(static_cast<std::size_t>(last - first) * channels);
        player_->render(mix_);
        stage_.process(mix_, volume, device_, host_);
        frames_ = last;
    }
    return {block_start, host_, device_};
}

} // namespace zq::sound
