// GUSOBJ on the emulated PC: detection, patterns in DOS memory and samples in the card's DRAM,
// the 50 Hz interrupt with 16-bit stereo, and a stop that gives everything back.
#include "platform/gus.h"
#include "tests/platform/sound/kit_fixture.h"
#include "tests/platform/sound/sound_measures.h"
#include "tests/platform/sound/tiny_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zq::test {
namespace {

using host::milliseconds;
using host::Nanos;

// The kit is asked of pc() at each call instead of being kept, so a test that restarts the machine
// with without_card() goes on with the current one.
class GusTest : public KitTest {
  protected:
    Gus& kit() { return pc().gus(); }
    void without_card() {
        MachineConfig config;
        config.ultrasound = false;
        start(config);
    }
};

TEST_F(GusTest, InitFindsTheCardOnlyWhenTheMachineHasOne) {
    EXPECT_TRUE(kit().gus_init());
    without_card();
    EXPECT_FALSE(kit().gus_init());
}

TEST_F(GusTest, LoadPutsPatternsInDosMemoryAndSamplesInTheCard) {
    // The header and two patterns are 1,084 + 2,048 = 3,132 bytes, which round up to 196
    // paragraphs. With one more for the control block, the largest block must shrink by 197.
    const std::uint16_t free_before = largest_free_block();
    const auto mod = tiny_module({.patterns = 2, .saw = true});
    write_file("SONG.MOD", mod);
    ASSERT_TRUE(kit().gus_load("SONG.MOD"));
    // The header and two patterns, in paragraphs, and the block's control block.
    EXPECT_EQ(largest_free_block(), free_before - (1'084 + 2 * 1'024 + 15) / 16 - 1);
    // tiny_module puts its one waveform of 16 words at the very end of the file, and it must
    // arrive at the start of the card's memory.
    const auto samples = std::span(mod).last(32);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), kit().dram().begin()));

    kit().gus_start();
    kit().gus_stop();
    EXPECT_EQ(largest_free_block(), free_before);
}

TEST_F(GusTest, LoadFailsOnAMissingFileOrOneThatIsNoModule) {
    const std::uint16_t free_before = largest_free_block();
    EXPECT_FALSE(kit().gus_load("NOSUCH.MOD"));
    auto broken = tiny_module();
    // Only the four-byte tag at offset 1080 changes, so the tag alone must make the load fail.
    std::copy_n("????", 4, broken.begin() + 1080);
    write_file("BROKEN.MOD", broken);
    EXPECT_FALSE(kit().gus_load("BROKEN.MOD"));
    // Neither refused load may keep a block of DOS memory.
    EXPECT_EQ(largest_free_block(), free_before);
}

TEST_F(GusTest, PlaysSixteenBitStereoOnAFiftyHertzInterruptUntilStopped) {
    write_file("SONG.MOD", tiny_module({.channel = 1, .amplitude = 120, .saw = true}));
    ASSERT_TRUE(kit().gus_init());
    ASSERT_TRUE(kit().gus_load("SONG.MOD"));
    // The clock is read after detection and loading, so the time these take does not count towards
    // the half second.
    const Nanos t0 = pc().machine().now();
    kit().gus_start();
    run_until(t0 + 500 * milliseconds);
    kit().gus_stop();
    // The count is taken right after the stop, and the next half second must not add to it.
    const std::size_t blocks = host().audio_blocks.size();
    run_until(t0 + 1'000 * milliseconds);
    EXPECT_EQ(host().audio_blocks.size(), blocks);

    // One block for each interrupt, 20 ms apart; 960 frames of 48 kHz audio each.
    ASSERT_GE(blocks, 25u);
    for (std::size_t i = 1; i < blocks; ++i) {
        EXPECT_NEAR(host().audio_blocks[i].at - host().audio_blocks[i - 1].at, 20 * milliseconds,
                    0.1 * milliseconds);
        // The size counts both channels: 48,000 × 0.02 s = 960 frames, or 1,920 values, with two
        // frames of leeway.
        EXPECT_NEAR(host().audio_blocks[i].stereo.size(), 2 * 960, 4);
    }
    const auto sound = audio_between(host().audio_blocks, t0, t0 + 500 * milliseconds);
    const StereoMeasure m = measure_stereo(sound);
    EXPECT_GT(m.right_rms, 2'000.0);
    EXPECT_LT(m.left_rms, m.right_rms / 10); // channel 1 is hard right
    // An 8-bit output could show at most 256 different values, so more than 1,000 prove the 16-bit
    // path.
    const std::set<std::int16_t> values(sound.begin(), sound.end());
    EXPECT_GT(values.size(), 1'000u);
}

TEST_F(GusTest, WithoutTheCardLoadAndStartRunButNothingSounds) {
    without_card();
    const std::uint16_t free_before = largest_free_block();
    write_file("SONG.MOD", tiny_module());
    EXPECT_FALSE(kit().gus_init());
    // Loading must succeed even though detection has just failed, since a program may go on
    // without the card.
    ASSERT_TRUE(kit().gus_load("SONG.MOD"));
    kit().gus_start();
    // Fifteen interrupts of 20 ms would fit in this time if playing had really begun.
    run_until(pc().machine().now() + 300 * milliseconds);
    EXPECT_TRUE(host().audio_blocks.empty());
    EXPECT_TRUE(
        std::all_of(kit().dram().begin(), kit().dram().end(), [](auto b) { return b == 0; }));
    kit().gus_stop();
    EXPECT_EQ(largest_free_block(), free_before);
}

} // namespace
} // namespace zq::test
