#include "host/window_pace.h"

#include "host/pace_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zq::host {

namespace {

Nanos rounded_up_ms(Nanos span) {
    return (span + milliseconds - 1) / milliseconds;
}

} // namespace

Nanos WindowPaceSide::real_now() const {
    return host::real_now();
}

// A stretch shorter than SDL's millisecond is slept out; a longer one is rounded up: a wake-up a
// fraction of a millisecond late costs nothing, a second one to sleep out the fraction costs a
// wake-up.
// A long sleep also wakes once to close the sound device when it has gone quiet.
bool WindowPaceSide::sleep(Nanos left) {
    audio_.hand_over();
    if (left < milliseconds) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(left));
        return false;
    }
    Nanos timeout_ms = left == never ? -1 : rounded_up_ms(left);
    const Nanos quiet = audio_.quiet_from();
    if (quiet != never) {
        const Nanos quiet_ms = rounded_up_ms(std::max<Nanos>(quiet - real_now(), 0));
        if (timeout_ms < 0 || quiet_ms < timeout_ms) timeout_ms = quiet_ms;
    }
    const int got = timeout_ms < 0 ? SDL_WaitEvent(&event_)
                                   : SDL_WaitEventTimeout(&event_, static_cast<int>(timeout_ms));
    if (!got) audio_.close_if_quiet(real_now());
    return got != 0;
}

void WindowPaceSide::gather(Nanos stamp) {
    audio_.hand_over();
    input_.gather(stamp);
}

bool WindowPaceSide::take_arrival(Nanos stamp) {
    return input_.take(event_, stamp);
}

} // namespace zq::host
