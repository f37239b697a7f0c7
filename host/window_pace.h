#pragma once
// The window's time: emulated time follows the real clock. The program sleeps while it waits or
// runs ahead, and the window's events are taken in meanwhile, stamped with the emulated time
// of their arrival; while it computes they are gathered every few milliseconds.
#include "host/host.h"
#include "host/pace_clock.h"
#include "host/window_input.h"

namespace zq::host {

class WindowPacer {
  public:
    explicit WindowPacer(WindowInput& input) : input_(input) {}

    // Takes in every event waiting now.
    void gather(Nanos stamp);
    // The same, at most once a grain of real time.
    void gather_now_and_then(Nanos stamp);

    // As Host::wait: sleeps until `deadline` in real time, or until input arrives.
    Nanos wait(Nanos now, Nanos deadline);
    // As Host::pace: sleeps while emulated time runs ahead of the real clock.
    void pace(Nanos now);

  private:
    void sleep_until_real(Nanos real_target, Nanos stamp);

    WindowInput& input_;
    PaceClock clock_;
    Nanos last_gather_ = 0; // real time
};

} // namespace zq::host
