#pragma once
// The window's sound: SDL's audio device, fed from a short queue of our own that the pacer keeps
// filled (host/sound_lateness.h). The device takes its sound in pieces, one each time its thread
// wakes, sized by its driver (host/device_pieces.h); the queue notes when it took the last, so that
// the pacer fills it just before the piece that would find it short rather than keeping a piece's
// worth more queued all the time, which the listener would hear as lag. The device opens with the
// window and closes once it has played nothing but silence for a while, as its thread would go on
// waking to play more; the next sound opens it again behind a lead of silence, so that its first
// notes are not late. Without a device it says so in one line, with none of the sound library's own
// noise, and stays silent.
// The kits hand over their sound in pieces of a few milliseconds, many in one stretch of the
// program's catching up: they are gathered here and go to the device in one piece when the host
// sleeps or looks for input, which costs the device's lock a few times a wake instead of a few
// times a piece.
// With ZQ49_SOUND_REPORT set it reports at its end, on standard error, how the sound kept up: the
// gaps the listener heard, the backlogs it dropped (and when the first of them came), the most
// sound it had queued and the shortest time between two of the device's pieces.
#include "host/device_pieces.h"
#include "host/device_takes.h"
#include "host/host.h"
#include "host/quiet_alsa.h"
#include "host/sound_lateness.h"
#include "host/sound_ring.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::host {

class WindowAudio {
  public:
    WindowAudio();
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // As Host::audio: sound that starts playing at `now`; it is queued at the next hand_over.
    void play(std::span<const std::int16_t> stereo, Nanos now);
    // Queues the sound played since the last hand-over on the device.
    void hand_over();

    // How long the queued sound lasts, what is not handed over yet included, before the device
    // takes a piece and finds too little; nullopt without a device, or before the first sound.
    std::optional<Nanos> queued() const;
    // The pacer refills the queue this long before it goes short: room for a wake-up that comes
    // late and for a piece taken early; and by a little at a time, as what it queues beyond need
    // is heard as lag.
    static constexpr SoundMarks marks{.low = 15 * milliseconds, .fill = 25 * milliseconds};

    // The real time (host/pace_clock.h) at which the device has played silence long enough to be
    // closed; never while it is closed.
    Nanos quiet_from() const;
    // Closes the device if it is quiet by `real`.
    void close_if_quiet(Nanos real);

  private:
    // The device's thread takes its next piece.
    static void SDLCALL take(void* self, Uint8* stream, int length);
    void open();
    void note_gap();
    void queue();

    QuietAlsa quiet_alsa_;
    DevicePieces device_pieces_{}; // as the driver SDL took wants them
    SDL_AudioDeviceID device_ = 0;
    bool have_sound_ = false; // the subsystem started and a device opened once
    // Shared with the device's thread, under its lock: the queue, whether the device found it
    // short since the last hand-over (or has not taken from it yet), and when it took the last
    // piece, in real time.
    SoundRing ring_;
    bool starved_ = true;
    DeviceTakes takes_{0, 1};
    Nanos shortest_take_gap_ = never; // of the devices closed before
    // When the sound handed over last ends, in real time.
    Nanos sound_ends_ = 0;
    // Where the sound handed over so far ends, in emulated time; a piece that starts there
    // continues the stream, so an empty queue before it is a gap the listener heard.
    Nanos end_ = -1;
    // Played since the last hand-over, and whether it continues what was handed over before.
    std::vector<std::int16_t> pending_;
    bool pending_continues_ = false;
    long pending_pieces_ = 0;
    std::size_t pending_ends_sum_ = 0; // where each piece ends in pending_, summed, in bytes
    Nanos heard_ = 0;
    long underruns_ = 0;
    long backlog_drops_ = 0;
    // When the first gaps and drops came, in seconds of sound heard, for the report.
    std::array<float, 8> gaps_at_{};
    std::size_t gaps_noted_ = 0;
    // Ahead of the device's own buffers, as each piece is queued: how late the listener hears.
    Nanos most_queued_ = 0;
    Nanos queued_sum_ = 0;
    long pieces_ = 0;
};

} // namespace zq::host
