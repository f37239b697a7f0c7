#pragma once
// How a real-time host paces a program whose next deadline is only heard: it keeps the sound
// queued between a low mark and a full mark, sleeping past the deadline while the queue lasts and
// letting the program catch up in one stretch, so that it wakes a few dozen times a second rather
// than at every mixing interrupt. A queue that ran short (after a long computation, say) is
// filled by letting the program run ahead of the clock. All times are real times.
#include "host/host.h"

namespace zq::host {

struct SoundWait {
    Nanos now = 0;      // the real clock
    Nanos due = 0;      // when the deadline falls due
    Nanos seen = never; // when the program next sees something change (never: not before input)
    Nanos queued = 0;   // how long the queued sound plays
    // How long the host itself may be busy between two wakes (drawing a frame, say): the queue
    // is kept that much fuller, so that it outlasts the host's own work.
    Nanos busy = 0;
};

// The queue is refilled before it is down to this: one of the device's pieces and room for a
// wake-up that comes late on a busy machine.
inline constexpr Nanos sound_queue_low = 30 * milliseconds;
// A queue that ran short is filled up to this.
inline constexpr Nanos sound_queue_full = 70 * milliseconds;
// The most the program lags behind the clock this way: well inside PaceClock::max_lag.
inline constexpr Nanos most_sound_lateness = 40 * milliseconds;

// A sound queue that starts (or starved) gets this much silence first, so that the next pieces
// arrive in time.
inline constexpr Nanos sound_start_lead = 60 * milliseconds;
// Far more than the pacer ever queues: the program ran ahead, or the device stalled. A queue
// this long is dropped, so that sound stays in step with the picture.
inline constexpr Nanos sound_backlog_most = 250 * milliseconds;

class SoundPace {
  public:
    static constexpr Nanos run_ahead = -1;

    // run_ahead: go on at once, ahead of the clock, to fill the queue; 0: wait as usual (also
    // while the program is behind the clock, so that it catches up); else how long to sleep past
    // `due`: until the queue is down to its low mark, within most_sound_lateness and not past
    // `seen`.
    Nanos lateness(const SoundWait& wait);

  private:
    bool filling_ = false;
};

} // namespace zq::host
