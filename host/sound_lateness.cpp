/*
 * Projects the sound queue to the deadline and weighs it against the low mark, raised by the
 * host's busy time, to choose between sleeping late, running ahead and waiting as usual.
 */
#include "host/sound_lateness.h"

#include <algorithm>

namespace zq::host {

namespace {

Nanos queued_at_due(const SoundWait& wait) {
    return wait.queued - (wait.due - wait.now);
}

Nanos low_mark(const SoundWait& wait) {
    return wait.marks.low + wait.busy;
}

} // namespace

Nanos sound_lateness(const SoundWait& wait) {
    if (wait.due <= wait.now) return 0;
    const Nanos at_due = queued_at_due(wait);
    if (at_due < low_mark(wait) + wait.marks.fill) return sound_run_ahead;
    Nanos late = std::min(at_due - low_mark(wait), most_sound_lateness);
    if (wait.seen != never) late = std::min(late, wait.seen - wait.due);
    // A `seen` earlier than `due` makes the value negative, and -1 would read as sound_run_ahead.
    return std::max<Nanos>(late, 0);
}

bool sound_overfull(const SoundWait& wait) {
    return queued_at_due(wait) > low_mark(wait) + wait.marks.fill;
}

} // namespace zq::host
