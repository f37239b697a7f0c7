#include "host/sound_lateness.h"

#include <algorithm>

namespace zq::host {

Nanos SoundPace::lateness(const SoundWait& wait) {
    if (wait.due <= wait.now) return 0;
    const Nanos low = sound_queue_low + wait.busy;
    if (wait.queued < low) filling_ = true;
    if (filling_ && wait.queued < sound_queue_full + wait.busy) return run_ahead;
    filling_ = false;
    Nanos late = std::min(wait.now + wait.queued - low - wait.due, most_sound_lateness);
    if (wait.seen != never) late = std::min(late, wait.seen - wait.due);
    return std::max<Nanos>(late, 0);
}

} // namespace zq::host
