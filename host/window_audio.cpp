#include "host/window_audio.h"

#include "host/device_pieces.h"
#include "host/pace_clock.h"
#include "host/sound_lateness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zq::host {

namespace {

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

// The device's thread takes from the queue under this lock.
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

} // namespace

// Opens the device, or says once that there is none and stays silent. SDL's reason would only
// say the same in the sound library's words.
WindowAudio::WindowAudio() {
    ask_for_pulse_buffer();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device_pieces_ =
            device_pieces(SDL_GetCurrentAudioDriver(), std::getenv(pulse_latency_variable));
        open();
    }
    have_sound_ = device_ != 0;
    if (!have_sound_) std::fputs("no sound device found: the reader runs silent\n", stderr);
}

void WindowAudio::open() {
    SDL_AudioSpec want{};
    want.freq = audio_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(device_pieces_.frames);
    want.callback = &WindowAudio::take;
    want.userdata = this;
    SDL_AudioSpec have{};
    ring_.clear();
    starved_ = true;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return;
    takes_ = DeviceTakes(static_cast<Nanos>(have.samples) * seconds / audio_rate,
                         device_pieces_.at_start);
    end_ = -1;
    pending_.clear();
    sound_ends_ = real_now();
    SDL_PauseAudioDevice(device_, 0);
}

void SDLCALL WindowAudio::take(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<WindowAudio*>(self);
    const auto wanted = static_cast<std::size_t>(length);
    const std::size_t got = audio.ring_.pull({stream, wanted});
    if (got < wanted) {
        std::memset(stream + got, 0, wanted - got);
        audio.starved_ = true;
    }
    audio.takes_.take(real_now());
}

Nanos WindowAudio::quiet_from() const {
    return device_ ? sound_ends_ + quiet_close : never;
}

void WindowAudio::close_if_quiet(Nanos real) {
    if (!device_ || real < quiet_from()) return;
    SDL_CloseAudioDevice(device_);
    shortest_take_gap_ = std::min(shortest_take_gap_, takes_.shortest_gap());
    device_ = 0;
}

WindowAudio::~WindowAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    // For measurements.
    if (std::getenv("ZQ49_SOUND_REPORT")) {
        const Nanos shortest_gap = std::min(shortest_take_gap_, takes_.shortest_gap());
        std::fprintf(
            stderr,
            "zq49: sound: %ld underruns, %ld backlog drops in %.1f s, %lld ms queued on "
            "average, %lld at most, the device's pieces %lld ms apart at least\n",
            underruns_, backlog_drops_, static_cast<double>(heard_) / seconds,
            static_cast<long long>(pieces_ ? queued_sum_ / pieces_ / milliseconds : 0),
            static_cast<long long>(most_queued_ / milliseconds),
            static_cast<long long>(shortest_gap == never ? 0 : shortest_gap / milliseconds));
        for (std::size_t i = 0; i < gaps_noted_; ++i)
            std::fprintf(stderr, "zq49: sound: a gap or drop at %.1f s\n", gaps_at_[i]);
    }
}

void WindowAudio::note_gap() {
    if (gaps_noted_ < gaps_at_.size())
        gaps_at_[gaps_noted_++] = static_cast<float>(static_cast<double>(heard_) / seconds);
}

std::optional<Nanos> WindowAudio::queued() const {
    if (!device_ || end_ < 0) return std::nullopt;
    const Nanos now = real_now();
    std::size_t held = pending_.size() * sizeof(std::int16_t);
    const DeviceLock lock(device_);
    held += ring_.size();
    return takes_.lasts(duration_of(held), now);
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
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pending_.data());
    const std::size_t count = pending_.size() * sizeof(std::int16_t);
    std::size_t held = 0; // before this hand-over's sound
    {
        const DeviceLock lock(device_);
        bool lead = starved_ || !pending_continues_;
        if (ring_.size() > audio_bytes_for(sound_backlog_most)) {
            // Far behind the program (it ran ahead, or the device stalled): drop the backlog so
            // that sound stays in step with the picture.
            ring_.clear();
            lead = true;
            ++backlog_drops_;
            note_gap();
        } else if (starved_ && pending_continues_) {
            ++underruns_;
            note_gap();
        }
        if (lead) {
            // Sound that starts (or starts again after a gap) gets silence first where the device
            // would take it before more arrives: as much as the refill mark asks for. Continuing
            // sound is the pacer's to keep ahead.
            const Nanos lasts = takes_.lasts(duration_of(ring_.size() + count), real_now());
            if (lasts < marks.low) ring_.push_silence(audio_bytes_for(marks.low - lasts));
        }
        held = ring_.size();
        starved_ = false;
        if (ring_.push({bytes, count}) < count) {
            ++backlog_drops_;
            note_gap();
        }
    }
    const Nanos ahead = duration_of(held + count);
    sound_ends_ = real_now() + ahead;
    most_queued_ = std::max(most_queued_, ahead);
    // As if each piece had been queued on its own, one after the other.
    queued_sum_ +=
        duration_of(static_cast<std::size_t>(pending_pieces_) * held + pending_ends_sum_);
    pieces_ += pending_pieces_;
}

} // namespace zq::host
