// How a real-time host paces a program that waits only for sound: fill the queue, then sleep on
// while it lasts; catch up when behind; drain what is queued beyond the full mark.
#include "host/sound_lateness.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

// Runs tables of made-up waits through sound_lateness and sound_overfull and compares the results
// with exact values; no sound device or real clock takes part. Both judge the queue as it will
// stand at the deadline: what is queued now, less the time until due and less the host's busy
// time. A row states that queue relative to the full mark, so rows one millisecond apart pin down
// which side of the mark a wait falls on.
constexpr Nanos ms = milliseconds;

TEST(SoundPace, FillsTheQueueThenSleepsWhileItLastsWithinItsBounds) {
    struct Case {
        const char* name;
        SoundWait wait;
        Nanos late;
    };
    const Nanos low = sound_queue_low;
    const Nanos full = sound_queue_full;
    // The full mark is low plus fill, here 40 ms. With due at 5 ms, 45 ms queued leaves exactly
    // 40, so the program may sleep the 25 ms down to low; 44 ms leaves 39 and it fills first.
    const SoundMarks own{.low = 15 * ms, .fill = 25 * ms};
    for (const Case& c : {
             Case{"full by the deadline: sleeps until the low mark",
                  {.now = 0, .due = 5 * ms, .queued = full + 5 * ms},
                  full - low},
             Case{"short of full by the deadline: fills first",
                  {.now = 0, .due = 5 * ms, .queued = full + 4 * ms},
                  sound_run_ahead},
             Case{"lasts long: at most the bound",
                  {.now = 0, .due = 5 * ms, .queued = full + 200 * ms},
                  most_sound_lateness},
             Case{"not past what the program sees",
                  {.now = 0, .due = 5 * ms, .seen = 12 * ms, .queued = full + 5 * ms},
                  7 * ms},
             Case{"a busy host keeps that much more queued",
                  {.now = 0, .due = 5 * ms, .queued = full + 15 * ms, .busy = 10 * ms},
                  full - low},
             Case{"a busy host fills that much further",
                  {.now = 0, .due = 5 * ms, .queued = full + 14 * ms, .busy = 10 * ms},
                  sound_run_ahead},
             Case{"behind the clock: catches up", {.now = 9 * ms, .due = 5 * ms, .queued = 0}, 0},
             Case{"a host's own marks: full",
                  {.now = 0, .due = 5 * ms, .queued = 45 * ms, .marks = own},
                  25 * ms},
             Case{"a host's own marks: short of full",
                  {.now = 0, .due = 5 * ms, .queued = 44 * ms, .marks = own},
                  sound_run_ahead},
         })
        EXPECT_EQ(sound_lateness(c.wait), c.late) << c.name;
}

TEST(SoundPace, OverfullIsBeyondTheFullMarkAtTheDeadline) {
    struct Case {
        SoundWait wait;
        bool overfull;
    };
    // Exactly full is not overfull: full + 6 ms leaves one millisecond too much at the 5 ms
    // deadline, and a busy time of 1 ms uses that up again.
    for (const Case& c : {
             Case{{.now = 0, .due = 5 * ms, .queued = sound_queue_full + 5 * ms}, false},
             Case{{.now = 0, .due = 5 * ms, .queued = sound_queue_full + 6 * ms}, true},
             Case{{.now = 0, .due = 5 * ms, .queued = sound_queue_full + 6 * ms, .busy = ms},
                  false},
             Case{{.now = 0,
             .due = 5 * ms,
             .queued = 46 * ms,
             .marks = {.low = 15 * ms, .fill = 25 * ms}},
                  true},
         })
        EXPECT_EQ(sound_overfull(c.wait), c.overfull) << c.wait.queued / ms;
}

} // namespace
} // namespace zq::host
