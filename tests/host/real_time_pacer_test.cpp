// Real-time pacing on a side of the test's own: a virtual real clock whose sleeps can end late,
// as a hidden page's throttled timers do, and input that arrives in the middle of a sleep.
#include "host/real_time_pacer.h"

#include <gtest/gtest.h>

#include <optional>

namespace zq::host {
namespace {

constexpr Nanos ms = milliseconds;

class FakeSide final : public PacerSide {
  public:
    Nanos real_now() const override { return real; }
    void gather(Nanos) override {}
    bool due(Nanos now) const override { return input_at && *input_at <= now; }
    Nanos next_at() const override { return never; }
    bool poll(Nanos, InputEvent&) override { return false; } // the tests watch due() alone
    std::optional<Nanos> sound_queued() const override { return queued; }
    SoundMarks sound_marks() const override { return marks; }
    bool sleep(Nanos left) override {
        if (arrives_in && *arrives_in < left) {
            real += *arrives_in;
            arrives_in.reset();
            return true;
        }
        real += std::max(left, shortest_sleep) + late_by;
        return false;
    }
    bool take_arrival(Nanos stamp) override {
        input_at = stamp;
        return true;
    }
    bool late_wakes_are_load() const override { return late_is_load; }

    Nanos real = 1'000 * ms;
    Nanos shortest_sleep = 0; // a throttled timer: no sleep ends sooner
    Nanos late_by = 0;        // a loaded machine: every sleep ends this late
    bool late_is_load = true;
    std::optional<Nanos> queued;
    SoundMarks marks;
    std::optional<Nanos> arrives_in;
    std::optional<Nanos> input_at;
};

TEST(RealTimePacer, WaitsSleepTheirLengthAndInputArrivesAtItsTime) {
    FakeSide side;
    RealTimePacer pacer(side, 4 * ms);
    const Nanos start = side.real;
    EXPECT_EQ(pacer.wait(0, 20 * ms), 20 * ms);
    EXPECT_EQ(side.real - start, 20 * ms);
    side.arrives_in = 5 * ms;
    EXPECT_EQ(pacer.wait(20 * ms, 40 * ms), 25 * ms);
    EXPECT_EQ(side.input_at, 25 * ms);
}

// Sleeps that end a second late (a hidden page) slow the program down; once they end on time
// again, the program goes on at the clock's pace: the lost stretch is dropped, not made up in a
// burst of waits that do not sleep.
TEST(RealTimePacer, AStretchOfLateSleepsIsDroppedNotMadeUp) {
    FakeSide side;
    RealTimePacer pacer(side, 4 * ms);
    Nanos now = 0;
    side.shortest_sleep = 1'000 * ms;
    for (int i = 0; i < 5; ++i) now = pacer.wait(now, now + 20 * ms);
    EXPECT_EQ(now, 100 * ms);
    side.shortest_sleep = 0;
    const Nanos shown = side.real;
    for (int i = 0; i < 5; ++i) {
        now = pacer.wait(now, now + 20 * ms);
        pacer.pace(now);
    }
    EXPECT_EQ(now, 200 * ms);
    EXPECT_GE(side.real - shown, 80 * ms);
}

// A wait on the sound sleeps on while the queue lasts, down to its low mark; where sleeps end late
// on a loaded machine, the next ones stop short by as much, so that the queue outlasts them, but
// not where the lateness is a throttled timer's. (The side's queue stays as it is: with no fill
// asked for, it is always full, and beyond that, so the program goes on from each deadline.)
TEST(RealTimePacer, SleepsThatEndLateKeepTheSoundQueueFuller) {
    const auto second_sleep = [](Nanos late_by, bool late_is_load) {
        FakeSide side;
        side.queued = 60 * ms;
        side.marks = {.low = sound_queue_low, .fill = 0};
        side.late_by = late_by;
        side.late_is_load = late_is_load;
        RealTimePacer pacer(side, 4 * ms);
        const Nanos woke = pacer.wait_for_sound(0, 5 * ms, never);
        const Nanos start = side.real;
        pacer.wait_for_sound(woke, woke + 5 * ms, never);
        return side.real - start - late_by;
    };
    const Nanos punctual = second_sleep(0, true);
    EXPECT_EQ(punctual, 60 * ms - sound_queue_low);
    EXPECT_EQ(second_sleep(7 * ms, true), punctual - 7 * ms);
    EXPECT_EQ(second_sleep(7 * ms, false), punctual);
}

// Sound queued far beyond the full mark (a lead of silence) is drained: after its late sleep
// the program goes on from the deadline as if on time, rather than catch up and queue as much
// again. A queue within the marks is caught up with as before.
TEST(RealTimePacer, AnOverfullSoundQueueDrainsInsteadOfBeingCaughtUpWith) {
    const auto sleep_after_late_wake = [](Nanos queued) {
        FakeSide side;
        side.queued = queued;
        RealTimePacer pacer(side, 4 * ms);
        pacer.wait_for_sound(0, 5 * ms, never);
        const Nanos woke = side.real;
        pacer.wait(5 * ms, 10 * ms);
        return side.real - woke;
    };
    EXPECT_EQ(sleep_after_late_wake(sound_queue_full + 200 * ms), 5 * ms) << "drained";
    EXPECT_EQ(sleep_after_late_wake(sound_queue_full + 5 * ms), 0) << "caught up";
}

} // namespace
} // namespace zq::host
