#pragma once
// The window's sound: SDL's audio device, fed through a short queue that the pacer keeps filled
// (host/sound_lateness.h). The device opens with the window and closes once it has played
// nothing but silence for a while, as its thread would go on waking to play more; the next sound
// opens it again behind a lead of silence, so that its first notes are not late. Without a device
// it says so in one line, with none of the sound library's own noise, and stays silent.
// With ZQ49_SOUND_REPORT set it reports at its end, on standard error, how the sound kept up: the
// gaps the listener heard, the backlogs it dropped and the most sound it had queued.
#include "host/host.h"
#include "host/quiet_alsa.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>

namespace zq::host {

class WindowAudio {
  public:
    WindowAudio();
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // As Host::audio: sound that starts playing at `now`.
    void play(std::span<const std::int16_t> stereo, Nanos now);

    // How long the queued sound plays; nullopt without a device, or before the first sound.
    std::optional<Nanos> queued() const;

    // The real time (host/pace_clock.h) at which the device has played silence long enough to be
    // closed; never while it is closed.
    Nanos quiet_from() const;
    // Closes the device if it is quiet by `real`.
    void close_if_quiet(Nanos real);

  private:
    Nanos queued_time() const;
    void open();

    QuietAlsa quiet_alsa_;
    SDL_AudioDeviceID device_ = 0;
    bool have_sound_ = false; // the subsystem started and a device opened once
    // When the sound handed over last ends, in real time.
    Nanos sound_ends_ = 0;
    // Where the sound handed over so far ends, in emulated time; a piece that starts there
    // continues the stream, so an empty queue before it is a gap the listener heard.
    Nanos end_ = -1;
    Nanos heard_ = 0;
    long underruns_ = 0;
    long backlog_drops_ = 0;
    // Ahead of the device's own buffers: how late the listener hears.
    Nanos most_queued_ = 0;
    Nanos queued_sum_ = 0;
    long pieces_ = 0;
};

} // namespace zq::host
