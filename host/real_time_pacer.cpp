#include "host/real_time_pacer.h"

#include <algorithm>

namespace zq::host {

namespace {
// Emulated time may run ahead of the real clock by this much before the host sleeps.
constexpr Nanos pace_slack = milliseconds;
// The host's own work counts for the sound queue up to this: beyond, a frame is rare and slow
// enough that a gap is the lesser harm than the lag of a longer queue.
constexpr Nanos most_host_busy = 40 * milliseconds;
constexpr Nanos busy_memory = 2 * seconds;
} // namespace

void RealTimePacer::gather(Nanos stamp) {
    last_gather_ = side_.real_now();
    side_.gather(stamp);
}

void RealTimePacer::gather_now_and_then(Nanos stamp) {
    if (side_.real_now() - last_gather_ >= gather_grain_) gather(stamp);
}

// Sleeps until a real time, taking in the input that arrives meanwhile.
void RealTimePacer::sleep_until_real(Nanos real_target, Nanos stamp) {
    for (;;) {
        const Nanos left = real_target - side_.real_now();
        if (left <= 0) break;
        if (side_.sleep(left)) side_.take_arrival(stamp);
    }
    last_gather_ = side_.real_now();
}

bool RealTimePacer::poll_input(Nanos now, InputEvent& event) {
    if (!side_.due(now)) gather_now_and_then(now);
    return side_.poll(now, event);
}

Nanos RealTimePacer::wait(Nanos now, Nanos deadline) {
    return wait_late(now, deadline, 0);
}

Nanos RealTimePacer::wait_for_sound(Nanos now, Nanos deadline, Nanos seen) {
    const auto queued = side_.sound_queued();
    if (!queued) return wait(now, deadline);
    clock_.follow(now, side_.real_now());
    const Nanos real = side_.real_now();
    const SoundWait sound{.now = real,
                          .due = clock_.real_for(deadline),
                          .seen = seen == never ? never : clock_.real_for(seen),
                          .queued = *queued,
                          .marks = side_.sound_marks(),
                          .busy = busy_for(real)};
    const Nanos late = sound_lateness(sound);
    if (late != sound_run_ahead) {
        const Nanos woke = wait_late(now, deadline, late);
        // Queued beyond the full mark: the program goes on from the deadline as if on time, so
        // that the queue drains by what it slept late.
        if (late > 0 && woke == deadline && sound_overfull(sound))
            clock_.tie(deadline, side_.real_now());
        return woke;
    }
    // Ahead of the clock, to fill the queue: what the program does meanwhile is heard only.
    gather_now_and_then(now);
    if (side_.due(now)) return now;
    clock_.tie(deadline, real);
    return deadline;
}

Nanos RealTimePacer::wait_late(Nanos now, Nanos deadline, Nanos late) {
    // A wait that is due already (the program catching up) costs no look for input.
    gather_now_and_then(now);
    clock_.follow(now, side_.real_now());
    for (;;) {
        if (side_.due(now)) return now;
        // A planned event (the test's click) is due before the deadline: wait for it instead.
        const Nanos planned = side_.next_at();
        const Nanos until = std::min(deadline, planned);
        Nanos left = never;
        if (until != never) {
            left = clock_.real_for(until) + (planned < deadline ? 0 : late) - side_.real_now();
            if (left <= 0) {
                last_gather_ = side_.real_now();
                return until;
            }
        }
        const Nanos asleep = side_.real_now();
        if (!side_.sleep(left)) {
            if (left != never && side_.late_wakes_are_load())
                host_busy(side_.real_now() - asleep - left);
            continue;
        }
        // Input arrives at the emulated time that corresponds to the real time of its arrival.
        const Nanos arrived = std::clamp(clock_.emu_for(side_.real_now()), now, until);
        if (side_.take_arrival(arrived)) {
            gather(arrived);
            return arrived;
        }
    }
}

// A slow frame keeps the queue fuller for a while only, so that a reader at rest after a page
// turn hears the next press as soon as before.
void RealTimePacer::host_busy(Nanos span) {
    const Nanos real = side_.real_now();
    if (span < busy_for(real)) return;
    busy_ = std::min(span, most_host_busy);
    busy_at_ = real;
}

Nanos RealTimePacer::busy_for(Nanos real) const {
    return real - busy_at_ < busy_memory ? busy_ : 0;
}

void RealTimePacer::pace(Nanos now) {
    gather_now_and_then(now);
    const Nanos real = side_.real_now();
    clock_.follow(now, real);
    if (clock_.ahead(now, real) > pace_slack) sleep_until_real(clock_.real_for(now), now);
}

} // namespace zq::host
