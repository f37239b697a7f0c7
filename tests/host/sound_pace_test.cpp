// How the window paces a program that waits only for sound: sleep on while the queue lasts, catch
// up when behind, fill a queue that ran short by running ahead.
#include "host/sound_lateness.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

constexpr Nanos ms = milliseconds;

TEST(SoundPace, SleepsWhileTheQueueLastsWithinItsBounds) {
    struct Case {
        const char* name;
        SoundWait wait;
        Nanos late;
    };
    const Nanos low = sound_queue_low;
    for (const Case& c : {
             Case{"lasts past the deadline",
                  {.now = 0, .due = 5 * ms, .queued = low + 25 * ms},
                  20 * ms},
             Case{"lasts long: at most the bound",
                  {.now = 0, .due = 5 * ms, .queued = sound_queue_full + 200 * ms},
                  most_sound_lateness},
             Case{"not past what the program sees",
                  {.now = 0, .due = 5 * ms, .seen = 12 * ms, .queued = low + 25 * ms},
                  7 * ms},
             Case{"a busy host keeps that much more queued",
                  {.now = 0, .due = 5 * ms, .queued = low + 25 * ms, .busy = 10 * ms},
                  10 * ms},
             Case{"behind the clock: catches up", {.now = 9 * ms, .due = 5 * ms, .queued = 0}, 0},
             Case{"down to the low mark by then",
                  {.now = 0, .due = 5 * ms, .queued = low + 3 * ms},
                  0},
         }) {
        SoundPace pace;
        EXPECT_EQ(pace.lateness(c.wait), c.late) << c.name;
    }
}

TEST(SoundPace, FillsAShortQueueUpToTheFullMark) {
    SoundPace pace;
    SoundWait wait{.now = 0, .due = 5 * ms, .queued = sound_queue_low - ms};
    EXPECT_EQ(pace.lateness(wait), SoundPace::run_ahead);
    wait.queued = sound_queue_full - ms; // still filling, though above the low mark
    EXPECT_EQ(pace.lateness(wait), SoundPace::run_ahead);
    wait.queued = sound_queue_full;
    EXPECT_EQ(pace.lateness(wait), sound_queue_full - sound_queue_low - wait.due);
    wait.queued = sound_queue_full - ms; // full once: sleeps again until the low mark
    EXPECT_GT(pace.lateness(wait), 0);

    SoundPace busy_host;
    wait = {.now = 0, .due = 5 * ms, .queued = sound_queue_low + ms, .busy = 5 * ms};
    EXPECT_EQ(busy_host.lateness(wait), SoundPace::run_ahead) << "short of the raised low mark";
    wait.queued = sound_queue_full + ms;
    EXPECT_EQ(busy_host.lateness(wait), SoundPace::run_ahead) << "short of the raised full mark";
}

} // namespace
} // namespace zq::host
