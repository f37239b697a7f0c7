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
    std::optional<Nanos> sound_queued() const override { return std::nullopt; }
    bool sleep(Nanos left) override {
        if (arrives_in && *arrives_in < left) {
            real += *arrives_in;
            arrives_in.reset();
            return true;
        }
        real += std::max(left, shortest_sleep);
        return false;
    }
    bool take_arrival(Nanos stamp) override {
        input_at = stamp;
        return true;
    }

    Nanos real = 1'000 * ms;
    Nanos shortest_sleep = 0; // a throttled timer: no sleep ends sooner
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

} // namespace
} // namespace zq::host
