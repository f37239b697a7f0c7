// How long the window's queued sound lasts, from when its device takes each piece.
#include "host/device_takes.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

constexpr Nanos ms = milliseconds;

TEST(DeviceTakes, TheQueueLastsUntilATakeFindsLessThanAPiece) {
    const Nanos piece = 40 * ms;
    // The second argument is the number of pieces the device takes at once when it starts.
    DeviceTakes takes(piece, 3);
    // Held 140 ms less three pieces of 40 ms leaves 20 ms.
    EXPECT_EQ(takes.lasts(140 * ms, 0), 20 * ms)
        << "a starting device fills its buffer of three pieces at once";
    takes.take(0);
    takes.take(0);
    // Two of the three starting pieces are gone, so one more is due: 60 - 40 = 20 ms.
    EXPECT_EQ(takes.lasts(60 * ms, ms), 20 * ms) << "and the last of them any moment now";
    takes.take(2 * ms);
    struct Case {
        const char* name;
        Nanos held;
        Nanos now;
        Nanos lasts;
    };
    // The last take was at 2 ms, and the time since then, up to one piece, comes off what is held.
    // At 41 ms that gives 30 - 39 = -9; at 60 ms the 58 ms count as 40, so 50 - 40 = 10.
    for (const Case& c : {
             Case{"just after a take", 30 * ms, 2 * ms, 30 * ms},
             Case{"falls at the real rate", 30 * ms, 22 * ms, 10 * ms},
             Case{"short at the next take", 30 * ms, 41 * ms, -9 * ms},
             Case{"a late take is due now", 50 * ms, 60 * ms, 10 * ms},
         })
        EXPECT_EQ(takes.lasts(c.held, c.now), c.lasts) << c.name;
    EXPECT_EQ(takes.shortest_gap(), never) << "the pieces at the start are not one by one";
    takes.take(41 * ms);
    takes.take(83 * ms);
    // The gaps are 41 - 2 = 39 ms and 83 - 41 = 42 ms.
    EXPECT_EQ(takes.shortest_gap(), 39 * ms);
    EXPECT_EQ(takes.lasts(50 * ms, 83 * ms), 50 * ms) << "a piece was just taken";
}

} // namespace
} // namespace zq::host
