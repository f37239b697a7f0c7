#include "host/pace_clock.h"

namespace zq::host {

bool PaceClock::follow(Nanos emu, Nanos real) {
    if (tied_ && real - real_for(emu) <= max_lag) return false;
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
