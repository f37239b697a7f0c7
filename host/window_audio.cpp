#include "host/window_audio.h"

#include "host/pace_clock.h"
#include "host/sound_lateness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zq::host {

namespace {

// The device takes its sound in pieces of about 21 ms: small, so that what is queued reaches the
// listener soon, and no smaller, as each costs its thread a wake-up.
constexpr int device_frames = 1024;
constexpr int audio_bytes_per_frame = 4;
// Silence for this long closes the device: long enough that music the program stops and starts
// again (a restart, a new song) keeps it.
constexpr Nanos quiet_close = 2 * seconds;

std::size_t audio_bytes_for(Nanos duration) {
    return static_cast<std::size_t>(duration * audio_rate / seconds) * audio_bytes_per_frame;
}

Nanos duration_of(std::size_t bytes) {
    return static_cast<Nanos>(bytes / audio_bytes_per_frame) * seconds / audio_rate;
}

SDL_AudioDeviceID open_device() {
    SDL_AudioSpec want{};
    want.freq = audio_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = device_frames;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device) SDL_PauseAudioDevice(device, 0);
    return device;
}

} // namespace

// Opens the device, or says once that there is none and stays silent. SDL's reason would only
// say the same in the sound library's words.
WindowAudio::WindowAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) open();
    have_sound_ = device_ != 0;
    if (!have_sound_) std::fputs("no sound device found: the reader runs silent\n", stderr);
}

void WindowAudio::open() {
    device_ = open_device();
    end_ = -1;
    pending_.clear();
    sound_ends_ = real_now();
}

Nanos WindowAudio::quiet_from() const {
    return device_ ? sound_ends_ + quiet_close : never;
}

void WindowAudio::close_if_quiet(Nanos real) {
    if (!device_ || real < quiet_from()) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

WindowAudio::~WindowAudio() {
    // For measurements.
    if (std::getenv("ZQ49_SOUND_REPORT")) {
        std::fprintf(stderr,
                     "zq49: sound: %ld underruns, %ld backlog drops in %.1f s, %lld ms queued on "
                     "average, %lld at most\n",
                     underruns_, backlog_drops_, static_cast<double>(heard_) / seconds,
                     static_cast<long long>(pieces_ ? queued_sum_ / pieces_ / milliseconds : 0),
                     static_cast<long long>(most_queued_ / milliseconds));
        for (std::size_t i = 0; i < gaps_noted_; ++i)
            std::fprintf(stderr, "zq49: sound: a gap or drop at %.1f s\n", gaps_at_[i]);
    }
    if (device_) SDL_CloseAudioDevice(device_);
}

void WindowAudio::note_gap() {
    if (gaps_noted_ < gaps_at_.size())
        gaps_at_[gaps_noted_++] = static_cast<float>(static_cast<double>(heard_) / seconds);
}

Nanos WindowAudio::queued_time() const {
    return duration_of(SDL_GetQueuedAudioSize(device_));
}

std::optional<Nanos> WindowAudio::queued() const {
    if (!device_ || end_ < 0) return std::nullopt;
    return queued_time() + duration_of(pending_.size() * sizeof(std::int16_t));
}

void WindowAudio::play(std::span<const std::int16_t> stereo, Nanos now) {
    if (!have_sound_ || stereo.empty()) return;
    if (!device_) open();
    if (!device_) return;
    const Nanos length = static_cast<Nanos>(stereo.size() / 2) * seconds / audio_rate;
    const bool continues = end_ >= 0 && std::abs(now - end_) <= 2 * milliseconds;
    end_ = now + length;
    heard_ += length;
    if (pending_.empty()) pending_continues_ = continues;
    pending_.insert(pending_.end(), stereo.begin(), stereo.end());
    ++pending_pieces_;
    pending_ends_sum_ += pending_.size() * sizeof(std::int16_t);
}

void WindowAudio::hand_over() {
    if (pending_.empty() || !device_) return;
    queue();
    pending_.clear();
    pending_pieces_ = 0;
    pending_ends_sum_ = 0;
}

void WindowAudio::queue() {
    Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued > audio_bytes_for(sound_backlog_most)) {
        // Far behind the program (it ran ahead, or the device stalled): drop the backlog so that
        // sound stays in step with the picture.
        SDL_ClearQueuedAudio(device_);
        queued = 0;
        ++backlog_drops_;
        note_gap();
    } else if (queued == 0 && pending_continues_) {
        ++underruns_;
        note_gap();
    }
    if (queued == 0) {
        // Starting (or starved): a little silence first, so the next pieces arrive in time.
        const std::vector<std::uint8_t> lead(audio_bytes_for(sound_start_lead), 0);
        SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size()));
        queued = static_cast<Uint32>(lead.size());
    }
    const auto bytes = static_cast<Uint32>(pending_.size() * sizeof(std::int16_t));
    SDL_QueueAudio(device_, pending_.data(), bytes);
    // What the device has played meanwhile counts as queued still: a little more than it is.
    const Nanos ahead = duration_of(queued + bytes);
    sound_ends_ = real_now() + ahead;
    most_queued_ = std::max(most_queued_, ahead);
    // As if each piece had been queued on its own, one after the other.
    queued_sum_ +=
        duration_of(static_cast<std::size_t>(pending_pieces_) * queued + pending_ends_sum_);
    pieces_ += pending_pieces_;
}

} // namespace zq::host
