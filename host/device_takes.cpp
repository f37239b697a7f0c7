#include "host/device_takes.h"

#include <algorithm>

namespace zq::host {

void DeviceTakes::take(Nanos now) {
    if (takes_ == 2) shortest_gap_ = std::min(shortest_gap_, now - last_);
    last_ = now;
    takes_ = std::min(takes_ + 1, 2);
}

Nanos DeviceTakes::lasts(Nanos held, Nanos now) const {
    // A starting device takes its pieces at once, and a late one any moment now.
    const Nanos next = takes_ < 2 ? now : std::max(now, last_ + piece_);
    return held - pieces_due() * piece_ + (next - now);
}

} // namespace zq::host
