/*
 * Forwards Host's time and input calls to the pacer that the derived class supplies through
 * pacer(), fetched anew on each call.
 */
#include "host/real_time_host.h"

#include "host/real_time_pacer.h"

namespace zq::host {

bool RealTimeHost::poll_input(Nanos now, InputEvent& event) {
    return pacer().poll_input(now, event);
}

Nanos RealTimeHost::wait(Nanos now, Nanos deadline) {
    return pacer().wait(now, deadline);
}

Nanos RealTimeHost::wait_for_sound(Nanos now, Nanos deadline, Nanos seen) {
    return pacer().wait_for_sound(now, deadline, seen);
}

void RealTimeHost::pace(Nanos now) {
    pacer().pace(now);
}

void RealTimeHost::input_idle(Nanos now) {
    // Repeated fruitless polls cost one look per grain at most.
    pacer().gather_now_and_then(now);
}

} // namespace zq::host
