#pragma once
// The window's tie between emulated time and the real clock. Emulated time may run ahead (the
// host then sleeps) but never drags far behind: after a long computation the tie is re-based, so
// the program goes on at normal speed instead of racing to catch up.
#include "host/host.h"

namespace zq::host {

// The real clock the window host paces by, in nanoseconds.
Nanos real_now();

class PaceClock {
  public:
    static constexpr Nanos max_lag = 100 * milliseconds;

    // Ties `emu` to `real` when not tied yet, and re-ties when emulated time lags by more than
    // max_lag. Returns true when it re-tied.
    bool follow(Nanos emu, Nanos real);
    // Ties `emu` to `real` at once: the program goes on from there ahead of where it was.
    void tie(Nanos emu, Nanos real);

    Nanos real_for(Nanos emu) const { return real_base_ + (emu - emu_base_); }
    Nanos emu_for(Nanos real) const { return emu_base_ + (real - real_base_); }
    // How far emulated time is ahead of the real clock (negative: behind).
    Nanos ahead(Nanos emu, Nanos real) const { return real_for(emu) - real; }

  private:
    bool tied_ = false;
    Nanos emu_base_ = 0;
    Nanos real_base_ = 0;
};

} // namespace zq::host
