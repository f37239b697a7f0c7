#include "host/window_pace.h"

#include <chrono>
#include <thread>

namespace zq::host {

Nanos WindowPaceSide::real_now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A stretch shorter than SDL's millisecond is slept out; a longer one is rounded up: a wake-up a
// fraction of a millisecond late costs nothing, a second one to sleep out the fraction costs a
// wake-up.
bool WindowPaceSide::sleep(Nanos left) {
    if (left < milliseconds) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(left));
        return false;
    }
    if (left == never) return SDL_WaitEvent(&event_) != 0;
    const Nanos timeout_ms = (left + milliseconds - 1) / milliseconds;
    return SDL_WaitEventTimeout(&event_, static_cast<int>(timeout_ms)) != 0;
}

bool WindowPaceSide::take_arrival(Nanos stamp) {
    return input_.take(event_, stamp);
}

} // namespace zq::host
