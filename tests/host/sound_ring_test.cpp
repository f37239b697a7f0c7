// The window's sound queue: bytes come out as they went in, across the ring's end, and what does
// not fit is refused rather than written over what is queued.
#include "host/sound_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zq::host {
namespace {

TEST(SoundRing, KeepsOrderAcrossItsEndAndRefusesWhatDoesNotFit) {
    SoundRing ring;
    std::vector<std::uint8_t> in(SoundRing::capacity - 100);
    std::iota(in.begin(), in.end(), std::uint8_t{0});
    ASSERT_EQ(ring.push(in), in.size());
    std::vector<std::uint8_t> out(in.size() - 50);
    ASSERT_EQ(ring.pull(out), out.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin()));

    // 50 left near the end; these 200 wrap around it, then silence after them.
    std::vector<std::uint8_t> more(200);
    std::iota(more.begin(), more.end(), std::uint8_t{100});
    ASSERT_EQ(ring.push(more), more.size());
    ring.push_silence(10);
    ASSERT_EQ(ring.size(), 260u);
    std::vector<std::uint8_t> rest(300, 0xff);
    ASSERT_EQ(ring.pull(rest), 260u) << "only what is queued";
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 50, in.end() - 50));
    EXPECT_TRUE(std::equal(rest.begin() + 50, rest.begin() + 250, more.begin()));
    EXPECT_EQ(std::count(rest.begin() + 250, rest.begin() + 260, 0), 10);
    EXPECT_EQ(ring.size(), 0u);

    std::vector<std::uint8_t> too_much(SoundRing::capacity + 1, 7);
    EXPECT_EQ(ring.push(too_much), SoundRing::capacity);
    EXPECT_EQ(ring.push(more), 0u) << "nothing written over what is queued";
}

} // namespace
} // namespace zq::host
