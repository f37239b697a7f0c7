#include "host/window_pace.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace zq::host {

namespace {

// Emulated time may run ahead of the real clock by this much before the host sleeps.
constexpr Nanos pace_slack = milliseconds;
// Events are gathered at this real-time grain while the program computes.
constexpr Nanos gather_grain = 4 * milliseconds;
// The host's own work counts for the sound queue up to this: beyond, a frame is rare and slow
// enough that a gap is the lesser harm than the lag of a longer queue.
constexpr Nanos most_host_busy = 40 * milliseconds;
constexpr Nanos busy_memory = 2 * seconds;

Nanos rounded_up_ms(Nanos span) {
    return (span + milliseconds - 1) / milliseconds;
}

} // namespace

void WindowPacer::gather(Nanos stamp) {
    last_gather_ = real_now();
    input_.gather(stamp);
}

void WindowPacer::gather_now_and_then(Nanos stamp) {
    if (real_now() - last_gather_ >= gather_grain) gather(stamp);
}

// Sleeps until a real time, taking in the input that arrives meanwhile.
void WindowPacer::sleep_until_real(Nanos real_target, Nanos stamp) {
    for (;;) {
        const Nanos left = real_target - real_now();
        if (left <= 0) break;
        if (left < milliseconds) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            break;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left / milliseconds)))
            input_.take(event, stamp);
    }
    last_gather_ = real_now();
}

Nanos WindowPacer::wait(Nanos now, Nanos deadline) {
    return wait_late(now, deadline, 0);
}

Nanos WindowPacer::wait_for_sound(Nanos now, Nanos deadline, Nanos seen) {
    const auto queued = audio_.queued();
    if (!queued) return wait(now, deadline);
    clock_.follow(now, real_now());
    const Nanos real = real_now();
    const Nanos late = sound_pace_.lateness({.now = real,
                                             .due = clock_.real_for(deadline),
                                             .seen = seen == never ? never : clock_.real_for(seen),
                                             .queued = *queued,
                                             .busy = busy_for(real)});
    if (late != SoundPace::run_ahead) return wait_late(now, deadline, late);
    // Ahead of the clock, to fill the queue: what the program does meanwhile is heard only.
    gather_now_and_then(now);
    if (input_.due(now)) return now;
    clock_.tie(deadline, real);
    return deadline;
}

Nanos WindowPacer::wait_late(Nanos now, Nanos deadline, Nanos late) {
    // A wait that is due already (the program catching up) costs no look at the window.
    gather_now_and_then(now);
    clock_.follow(now, real_now());
    for (;;) {
        if (input_.due(now)) return now;
        // A planned event (the test's click) is due before the deadline: wait for it instead.
        const Nanos planned = input_.next_at();
        const Nanos until = std::min(deadline, planned);
        Nanos timeout_ms = -1;
        if (until != never) {
            const Nanos real_until = clock_.real_for(until) + (planned < deadline ? 0 : late);
            const Nanos left = real_until - real_now();
            if (left < milliseconds) {
                if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
                last_gather_ = real_now();
                return until;
            }
            // Rounded up: a wake-up a fraction of a millisecond late costs nothing, a second
            // one to sleep out the fraction costs a wake-up.
            timeout_ms = rounded_up_ms(left);
        }
        // A long wait also wakes once to close the sound device when it has gone quiet.
        const Nanos quiet = audio_.quiet_from();
        if (quiet != never) {
            const Nanos quiet_ms = rounded_up_ms(std::max<Nanos>(quiet - real_now(), 0));
            if (timeout_ms < 0 || quiet_ms < timeout_ms) timeout_ms = quiet_ms;
        }
        SDL_Event event;
        const int got = timeout_ms < 0 ? SDL_WaitEvent(&event)
                                       : SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms));
        if (!got) {
            audio_.close_if_quiet(real_now());
            continue;
        }
        // Input arrives at the emulated time that corresponds to the real time of its arrival.
        const Nanos arrived = std::clamp(clock_.emu_for(real_now()), now, until);
        if (input_.take(event, arrived)) {
            gather(arrived);
            return arrived;
        }
    }
}

// A slow frame keeps the queue fuller for a while only, so that a reader at rest after a page
// turn hears the next press as soon as before.
void WindowPacer::host_busy(Nanos span) {
    const Nanos real = real_now();
    if (span < busy_for(real)) return;
    busy_ = std::min(span, most_host_busy);
    busy_at_ = real;
}

Nanos WindowPacer::busy_for(Nanos real) const {
    return real - busy_at_ < busy_memory ? busy_ : 0;
}

void WindowPacer::pace(Nanos now) {
    gather_now_and_then(now);
    const Nanos real = real_now();
    clock_.follow(now, real);
    if (clock_.ahead(now, real) > pace_slack) sleep_until_real(clock_.real_for(now), now);
}

} // namespace zq::host
