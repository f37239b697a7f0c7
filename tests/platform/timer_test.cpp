/*
 * Checks the emulated clock: the periods that PIT divisors give, the order in which periodic
 * handlers run, their removal and the cost of a busy loop. Time moves only as the program spends
 * it, so the tests call spin() to let handlers fall due and compare exact times.
 */
#include "pc_fixture.h"
#include "platform/detail/costs.h"

namespace zq::test {
namespace {

using host::milliseconds;

TEST_F(PcTest, PitDivisorsGiveTheirRates) {
    // 23,863 / 1,193,182 Hz is 19.9995 ms, about 540 ns short of 20 ms and within the 1,000 ns
    // allowed. A divisor of 0 counts as 65,536.
    EXPECT_NEAR(static_cast<double>(Timer::pit_period(23'863)), 20.0 * milliseconds, 1'000.0);
    EXPECT_NEAR(static_cast<double>(Timer::pit_period(0)), 54.925 * milliseconds, 1'000.0);
}

TEST_F(PcTest, InstalledHandlersRunInTimeOrderUntilRemoved) {
    Timer& timer = pc().timer();
    std::vector<std::pair<char, Nanos>> runs;
    const Timer::Id fast = timer.install(10 * milliseconds, [&](Nanos t) {
        runs.push_back({'f', t});
    });
    timer.install_pit(23'863, [&](Nanos t) { runs.push_back({'g', t}); });
    const Nanos start = now();
    timer.spin(36'000); // 45 ms
    timer.remove(fast);
    timer.spin(36'000);
    // The PIT's 50 Hz is a hair faster than 20 ms, so its first tick comes before the 20 ms one.
    std::vector<char> order;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        order.push_back(runs[i].first);
        if (i > 0) {
            EXPECT_LE(runs[i - 1].second, runs[i].second);
        }
    }
    // Up to 45 ms, f runs at 10, 20, 30 and 40 ms and g just before 20 and 40. After the removal
    // only g is left, just before 60 and 80 ms.
    EXPECT_EQ(order, (std::vector<char>{'f', 'g', 'f', 'f', 'g', 'f', 'g', 'g'}));
    EXPECT_EQ(runs.front().second, start + 10 * milliseconds);
}

TEST_F(PcTest, AHandlerMayRemoveItself) {
    Timer& timer = pc().timer();
    int calls = 0;
    Timer::Id id = 0;
    // The handler captures id by reference, because install() returns its value only after the
    // handler has been made.
    id = timer.install(milliseconds, [&](Nanos) {
        if (++calls == 3) timer.remove(id);
    });
    // This spin lasts 25 ms, time for 25 runs if the removal failed.
    timer.spin(20'000);
    EXPECT_EQ(calls, 3);
}

TEST_F(PcTest, SpinChargesAFixedCostPerIteration) {
    const Nanos start = now();
    pc().timer().spin(64'000);
    const Nanos pause = now() - start;
    EXPECT_EQ(pause, 64'000 * costs::spin_iteration);
    RecordProperty("xms_pause_ms", std::to_string(pause / milliseconds));
    EXPECT_GT(pause, 30 * milliseconds); // seen as a moment, not a hang
    EXPECT_LT(pause, 300 * milliseconds);
}

} // namespace
} // namespace zq::test
