#include "host/device_takes.h"

#include <algorithm>

namespace zq::host {

void DeviceTakes::take(Nanos now) {
    if (takes_ == start_pieces_) shortest_gap_ = std::min(shortest_gap_, now - last_);
    last_ = now;
    takes_ = std::min(takes_ + 1, start_pieces_);
}

Nanos DeviceTakes::lasts(Nanos held, Nanos now) const {
    // A starting device takes its pieces at once, and a late one any moment now.
    const Nanos next = takes_ < start_pieces_ ? now : std::max(now, last_ + piece_);
    return held - pieces_due() * piece_ + (next - now);
}

} // namespace zq::host
