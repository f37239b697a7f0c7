#include "host/sound_lateness.h"

#include <algorithm>

namespace zq::host {

Nanos sound_lateness(const SoundWait& wait) {
    if (wait.due <= wait.now) return 0;
    const Nanos low = wait.marks.low + wait.busy;
    const Nanos at_due = wait.queued - (wait.due - wait.now);
    if (at_due < low + wait.marks.fill) return sound_run_ahead;
    Nanos late = std::min(at_due - low, most_sound_lateness);
    if (wait.seen != never) late = std::min(late, wait.seen - wait.due);
    return std::max<Nanos>(late, 0);
}

bool sound_overfull(const SoundWait& wait) {
    return wait.queued - (wait.due - wait.now) > wait.marks.low + wait.marks.fill + wait.busy;
}

} // namespace zq::host
