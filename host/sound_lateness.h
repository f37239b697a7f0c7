#pragma once
// How a real-time host paces a program whose next deadline is only heard: it keeps the sound
// queued between a low mark and a full mark, sleeping past the deadline while the queue lasts and
// letting the program catch up in one stretch, so that it wakes a few dozen times a second rather
// than at every mixing interrupt. The queue is filled by letting the program run ahead of the
// clock. All times are real times.
#include "host/host.h"

namespace zq::host {

// The queue is refilled before it is down to this: one of the device's pieces and room for a
// wake-up that comes late on a busy machine.
inline constexpr Nanos sound_queue_low = 30 * milliseconds;
// Before the program sleeps, the queue is filled up to this much above its low mark: the full
// mark.
inline constexpr Nanos sound_queue_fill = 40 * milliseconds;
inline constexpr Nanos sound_queue_full = sound_queue_low + sound_queue_fill;

// A host that knows when its device takes each piece sets marks of its own.
struct SoundMarks {
    Nanos low = sound_queue_low;
    Nanos fill = sound_queue_fill;
};
// The most the program lags behind the clock this way: well inside PaceClock::max_lag.
inline constexpr Nanos most_sound_lateness = 40 * milliseconds;

// The page's sound queue that starts (or starved) gets this much silence first, so that the next
// pieces arrive in time. The window knows when its device takes sound, and gives only what that
// needs.
inline constexpr Nanos sound_start_lead = 60 * milliseconds;
// Far more than the pacer ever queues: the program ran ahead, or the device stalled. A queue
// this long is dropped, so that sound stays in step with the picture.
inline constexpr Nanos sound_backlog_most = 250 * milliseconds;

struct SoundWait {
    Nanos now = 0;      // the real clock
    Nanos due = 0;      // when the deadline falls due
    Nanos seen = never; // when the program next sees something change (never: not before input)
    Nanos queued = 0;   // how long the queued sound lasts before the device goes short
    SoundMarks marks;
    // How long the host itself may be busy between two wakes (drawing a frame, say): the queue
    // is kept that much fuller, so that it outlasts the host's own work.
    Nanos busy = 0;
};

// Before the program sleeps past a deadline its queue is filled up to the full mark; it then
// sleeps until the queue is down to the low mark, so that it wakes a fill apart.
//
// How long to sleep past `due`: until the queue is down to its low mark, within
// most_sound_lateness and not past `seen`; 0: wait as usual (also while the program is behind
// the clock, so that it catches up); sound_run_ahead: go on at once, ahead of the clock, to fill
// the queue.
inline constexpr Nanos sound_run_ahead = -1;
Nanos sound_lateness(const SoundWait& wait);

// Whether the queue is still above its full mark at `due`: then the program should go on from
// the deadline as if on time after sleeping late, rather than catch up, so that the queue drains
// by as much. Else what is queued beyond need (a lead of silence, say) would stay queued and be
// heard as lag.
bool sound_overfull(const SoundWait& wait);

} // namespace zq::host
