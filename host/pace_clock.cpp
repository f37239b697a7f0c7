/*
 * Pins an emulated instant to a real one, and moves the pin when emulated time lags too far.
 */
#include "host/pace_clock.h"

#include <chrono>

namespace zq::host {

Nanos real_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool PaceClock::follow(Nanos emu, Nanos real) {
    if (tied_ && real - real_for(emu) <= max_lag) return false;
    // Read before tie() sets it, so the first tie returns false.
    const bool retied = tied_;
    tie(emu, real);
    return retied;
}

void PaceClock::tie(Nanos emu, Nanos real) {
    tied_ = true;
    emu_base_ = emu;
    real_base_ = real;
}

} // namespace zq::host
