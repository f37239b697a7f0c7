/*
 * Converts between the pacer's nanoseconds and the page's milliseconds, and gives the page its
 * turn before gathered input gets its stamp.
 */
#include "host/web_pace.h"

#include "host/web_page.h"

#include <emscripten/emscripten.h>

namespace zq::host {

Nanos WebPaceSide::real_now() const {
    return static_cast<Nanos>(emscripten_get_now() * static_cast<double>(milliseconds));
}

void WebPaceSide::gather(Nanos stamp) {
    zq49_yield();
    input_.stamp(stamp);
}

bool WebPaceSide::sleep(Nanos left) {
    // 2,500,000 ns becomes 2.5 ms; never becomes -1, a sleep without a timeout.
    zq49_sleep(left == never ? -1 : static_cast<double>(left) / static_cast<double>(milliseconds));
    return input_.arrived();
}

bool WebPaceSide::take_arrival(Nanos stamp) {
    input_.stamp(stamp);
    return true;
}

} // namespace zq::host
