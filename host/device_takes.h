#pragma once
// When a sound device takes its pieces, and so how long what is queued for it lasts: the queue
// goes short at the first piece the device takes with less than a piece queued. Until then it
// lasts as if it played at the real rate less one piece: it falls steadily, and by a piece's
// worth at the moment the device takes one. A device that starts takes a buffer's worth of
// pieces at once, to fill its own buffer. All times are real times.
#include "host/host.h"

namespace zq::host {

class DeviceTakes {
  public:
    // `start_pieces`: how many pieces the device's own buffer holds, at least one.
    DeviceTakes(Nanos piece, int start_pieces) : piece_(piece), start_pieces_(start_pieces) {}

    // The device took a piece at `now`.
    void take(Nanos now);
    // How long `held` of queued sound lasts at `now` before the device goes short; negative when
    // it is short already.
    Nanos lasts(Nanos held, Nanos now) const;
    // The shortest time between two pieces taken one by one so far (never: none yet).
    Nanos shortest_gap() const { return shortest_gap_; }

  private:
    // The pieces the device takes next before it takes them one by one.
    int pieces_due() const { return takes_ < start_pieces_ ? start_pieces_ - takes_ : 1; }

    Nanos piece_;
    int start_pieces_;
    int takes_ = 0; // up to the pieces a starting device takes at once
    Nanos last_ = 0;
    Nanos shortest_gap_ = never;
};

} // namespace zq::host
