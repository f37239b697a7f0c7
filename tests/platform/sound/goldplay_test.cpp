// GoldPlay on the emulated PC: the song position in emulated time, the volume word, each device's
// sound, the state image, load failures, the set-up screens and the DOS memory.
#include "platform/goldplay.h"
#include "tests/platform/sound/kit_fixture.h"
#include "tests/platform/sound/sound_measures.h"
#include "tests/platform/sound/tiny_module.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string_view>

namespace zq::test {
namespace {

using host::milliseconds;
using host::Nanos;
using host::seconds;
using sound::Device;

// The tests expect the song position to change at multiples of this time.
constexpr Nanos pattern_time = static_cast<Nanos>(seconds_per_pattern * seconds);

// Takes the kit through the order of calls it is used in: configure or the set-up screens fill the
// image, play loads and starts a song, and stop followed by release ends it. The kit's state lives
// in the image, so copying bytes over image() changes what the next calls work with.
class GoldPlayTest : public KitTest {
  protected:
    GoldPlay& kit() { return pc().goldplay(); }

    // Writes the set-up's answers into the kit as a restored image would.
    void configure(Device device, int rate) {
        // The image is handled as raw bytes, so it's copied into a struct and back. Only the
        // device and the rate are changed; port, IRQ and everything else keep their values.
        GoldPlayImage image;
        std::memcpy(&image, kit().image().data(), sizeof image);
        image.state.device = static_cast<std::uint8_t>(device);
        image.state.replay_rate = static_cast<std::uint16_t>(rate);
        std::memcpy(kit().image().data(), &image, sizeof image);
    }

    // What play_module does once the snapshot is back.
    void play(const std::vector<std::uint8_t>& mod) {
        write_file("SONG.MOD", mod);
        kit().goldplay_prepare_device();
        // On a failed load ASSERT_TRUE leaves only this helper: nothing is started, but the
        // calling test carries on with its own checks.
        ASSERT_TRUE(kit().goldplay_load("SONG.MOD"));
        kit().volume() = 63;
        kit().goldplay_start();
    }
};

TEST_F(GoldPlayTest, SongPositionCountsOrdersInEmulatedTimeAndWrapsToOne) {
    // 20,000 Hz: a Sound Blaster runs at exactly that, and a tick is a whole 400 samples.
    configure(Device::SoundBlaster, 20'000);
    const Nanos started = pc().machine().now();
    // Four orders share two patterns, so a position that reaches 4 must count places in the order
    // list and not pattern numbers.
    play(tiny_module({.patterns = 2, .orders = 4}));
    EXPECT_EQ(kit().song_position(), 1);

    // A polling loop as the intro's: it waits for the kit's interrupts instead of spinning.
    std::vector<std::pair<Nanos, int>> changes;
    int last = 1;
    std::size_t polls = 0;
    // Runs one second past the fourth pattern boundary, long enough to see the wrap to 1. Exactly
    // four changes are expected, so the fifth boundary must lie beyond the end.
    while (pc().machine().now() - started < 4 * pattern_time + seconds) {
        const int position = kit().song_position();
        ++polls;
        if (position != last) changes.emplace_back(pc().machine().now() - started, last = position);
    }
    EXPECT_LT(polls, 100'000u);
    const std::array<int, 4> expected = {2, 3, 4, 1};
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i]);
        // Change i is due after i + 1 patterns: the step to 2 after one, the wrap to 1 after four.
        // The 15 ms of slack is less than one tick, which lasts 400 / 20,000 s = 20 ms.
        EXPECT_NEAR(static_cast<double>(changes[i].first),
                    static_cast<double>((static_cast<Nanos>(i) + 1) * pattern_time),
                    static_cast<double>(15 * milliseconds));
    }
}

TEST_F(GoldPlayTest, VolumeWordScalesTheSoundAndStopSilencesIt) {
    play(tiny_module({.amplitude = 120}));
    const Nanos t0 = pc().machine().now();
    kit().volume() = 64;
    run_until(t0 + 500 * milliseconds);
    kit().volume() = 32;
    run_until(t0 + 1000 * milliseconds);
    kit().volume() = 1;
    run_until(t0 + 1500 * milliseconds);
    kit().goldplay_stop();
    // Counted after the stop, so blocks handed over up to that moment are allowed, but the
    // following second must add none.
    const std::size_t blocks_at_stop = host().audio_blocks.size();
    run_until(t0 + 2500 * milliseconds);
    EXPECT_EQ(host().audio_blocks.size(), blocks_at_stop);

    // Each stretch measured away from the volume changes.
    auto rms = [&](Nanos from) {
        // Leaves out the first 100 ms and the last 50 ms of each 500 ms stretch: volume 64 is
        // measured from 100 to 450 ms, volume 32 from 600 to 950 ms.
        return measure_stereo(audio_between(host().audio_blocks, t0 + from + 100 * milliseconds,
                                            t0 + from + 450 * milliseconds))
            .left_rms;
    };
    const double full = rms(0);
    // Rules out silence, which would make the ratios below meaningless.
    EXPECT_GT(full, 3'000.0);
    // 32 of 64 halves the amplitude and with it the RMS. Volume 1 leaves 1/64, about 0.016, which
    // is under the limit of 1/20 on the next line.
    EXPECT_NEAR(rms(500 * milliseconds) / full, 0.5, 0.05);
    EXPECT_LT(rms(1000 * milliseconds), full / 20);
}

TEST_F(GoldPlayTest, WithoutAudioTheSongStillRuns) {
    MachineConfig quiet;
    quiet.audio = false;
    start(quiet);
    play(tiny_module());
    // Ends 100 ms after the first pattern boundary, when the position has moved on to 2 once.
    run_until(pc().machine().now() + pattern_time + 100 * milliseconds);
    EXPECT_EQ(kit().song_position(), 2);
    EXPECT_TRUE(host().audio_blocks.empty());
}

TEST_F(GoldPlayTest, MonoDevicesSoundTheSameOnBothSidesStereoOnesPanHard) {
    struct Case {
        Device device;
        bool stereo;
    };
    const std::array<Case, 8> cases = {{
        {Device::DacLpt1, false},
        {Device::DacLpt2, false},
        {Device::DacPair, true},
        {Device::StereoDacLpt1, true},
        {Device::StereoDacLpt2, true},
        {Device::SoundBlaster, false},
        {Device::SoundBlasterPro, true},
        {Device::Speaker, false},
    }};
    // Channel 3 belongs to the left side in a module, as channel 0 does. A stereo device should
    // therefore leave the right side almost silent, while a mono one plays the same samples on
    // both.
    const auto left_only = tiny_module({.channel = 3, .amplitude = 120});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        // Each device starts with an empty record, and the stop and release at the end of the
        // round leave the kit idle before the next configure.
        host().audio_blocks.clear();
        configure(c.device, 22'000);
        play(left_only);
        const Nanos t0 = pc().machine().now();
        run_until(t0 + 300 * milliseconds);
        kit().goldplay_stop();
        kit().goldplay_release();
        const StereoMeasure m =
            measure_stereo(audio_between(host().audio_blocks, t0, t0 + 300 * milliseconds));
        EXPECT_GT(m.left_rms, 2'000.0);
        if (c.stereo)
            EXPECT_LT(m.right_rms, m.left_rms / 10);
        else
            EXPECT_TRUE(m.identical);
    }
}

TEST_F(GoldPlayTest, RestoredImageStartsEveryLoadFromTheStateAfterSetUp) {
    // One literal for each answer: device 7, port choice 4, a 2 that is not accepted as an IRQ and
    // leaves the question open, then 5, and the rate closed by Enter.
    host().type("7"
                "4"
                "2"
                "5"
                "30000\r"); // Sound Blaster Pro, 240h, (no IRQ 2) IRQ 5
    kit().goldplay_setup();
    std::array<std::uint8_t, goldplay_image_size> snapshot{};
    // Taken after the set-up but before any load, so it holds the answers and no trace of a song.
    std::memcpy(snapshot.data(), kit().image().data(), snapshot.size());

    play(tiny_module());
    run_until(pc().machine().now() + pattern_time + 100 * milliseconds);
    EXPECT_EQ(kit().song_position(), 2);
    // Differs from the snapshot's 64, so the volume check below can tell that the copy took
    // effect.
    kit().volume() = 5;
    kit().goldplay_stop();
    kit().goldplay_release();

    // Stop and release have to come first, because the copy also overwrites `loaded` and
    // `started`, the kit's record of what it holds.
    std::memcpy(kit().image().data(), snapshot.data(), snapshot.size());
    const GoldPlayState& s = kit().state();
    EXPECT_EQ(s.volume, 64);
    EXPECT_EQ(s.song_position, 0);
    EXPECT_EQ(s.device, static_cast<std::uint8_t>(Device::SoundBlasterPro));
    EXPECT_EQ(s.port, 0x240);
    EXPECT_EQ(s.irq, 5);
    EXPECT_EQ(s.replay_rate, 30'000);
    EXPECT_EQ(s.loaded, 0);
    EXPECT_EQ(s.started, 0);

    play(tiny_module());
    EXPECT_EQ(kit().song_position(), 1);
    EXPECT_EQ(kit().volume(), 63);
}

TEST_F(GoldPlayTest, LoadFailsOnAMissingFileOrOneThatIsNoModuleAndKeepsNoMemory) {
    const std::uint16_t free_before = largest_free_block();
    EXPECT_FALSE(kit().goldplay_load("NOSUCH.MOD"));

    const std::string_view text = "Not a module at all, just a line of text.\r\n";
    // At 4,000 bytes or more the text is longer than a module's header of 1,084 bytes, so it must
    // be refused for its content and not for its length.
    std::vector<std::uint8_t> long_text;
    while (long_text.size() < 4'000) long_text.insert(long_text.end(), text.begin(), text.end());
    write_file("TEXT.MOD", long_text);
    EXPECT_FALSE(kit().goldplay_load("TEXT.MOD"));

    auto cut = tiny_module();
    cut.resize(600); // ends inside the instrument table
    write_file("CUT.MOD", cut);
    EXPECT_FALSE(kit().goldplay_load("CUT.MOD"));

    EXPECT_FALSE(kit().goldplay_load("..\\SONG.MOD"));
    EXPECT_EQ(largest_free_block(), free_before);
    EXPECT_EQ(kit().state().loaded, 0);

    // Nothing to play: a start does not take the timer.
    kit().goldplay_start();
    EXPECT_EQ(kit().state().started, 0);
}

TEST_F(GoldPlayTest, LoadTakesDosMemoryAndReleaseGivesItAllBack) {
    const std::uint16_t free_before = largest_free_block();
    const auto mod = tiny_module({.patterns = 2});
    for (int round = 0; round < 3; ++round) {
        play(mod);
        // Header and patterns in one block, the sample in another, each with its control block.
        EXPECT_EQ(kit().state().module_bytes, mod.size());
        // The sample's 32 bytes are taken off the file size and the rest is rounded up to
        // paragraphs; then come 2 paragraphs for the sample and 2 for the control blocks. A file
        // of 3,164 bytes would need (3,132 + 15) / 16 = 196, and 200 in all.
        EXPECT_EQ(largest_free_block(), free_before - (mod.size() - 32 + 15) / 16 - 2 - 2);
        run_until(pc().machine().now() + 50 * milliseconds);
        kit().goldplay_stop();
        kit().goldplay_release();
        EXPECT_EQ(largest_free_block(), free_before);
    }
}

TEST_F(GoldPlayTest, StopBeforeAnyStartLeavesTheTimerAlone) {
    int ticks = 0;
    // The timer chip takes divisor 0 as 65,536, about 18.2 interrupts a second, so one second
    // gives 18 whole ticks. If the stop replaced this handler, the count would fall short.
    pc().timer().install_pit(0, [&](Nanos) { ++ticks; });
    kit().goldplay_stop();
    kit().goldplay_release();
    run_until(seconds);
    EXPECT_EQ(ticks, 18);
}

// Keys typed at the set-up screens, with the state and console text they must lead to. Port and
// IRQ are checked even for devices that don't ask for them, where they keep the defaults 220h and
// 7.
struct SetupCase {
    std::string_view name;
    std::string_view keys;
    Device device;
    std::uint16_t port;
    std::uint8_t irq;
    std::uint16_t rate;
    std::string_view shown;
};

class GoldPlaySetupTest : public GoldPlayTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(GoldPlaySetupTest, KeysAnswerTheScreens) {
    const SetupCase& c = GetParam();
    // Everything is typed beforehand, since goldplay_setup returns only when its questions have
    // been answered.
    host().type(c.keys);
    kit().goldplay_setup();
    const GoldPlayState& s = kit().state();
    EXPECT_EQ(s.device, static_cast<std::uint8_t>(c.device));
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.irq, c.irq);
    EXPECT_EQ(s.replay_rate, c.rate);
    EXPECT_NE(host().console_text.find(c.shown), std::string::npos) << host().console_text;
}

// A bare Enter accepts a default. The literals are split for a reason in the speaker case: written
// together, \x1b8 would be read as a single hex escape. In the card case two backspaces cut 4410
// to 44, and 100 makes it 44100. The last case shows 62799 as accepted and 62800 as refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, GoldPlaySetupTest,
    ::testing::Values(SetupCase{"defaults", "\r\r\r\r", Device::SoundBlaster, 0x220, 7, 22'000,
                                "Playing through: Sound Blaster, port 220h, IRQ 7, 22000 Hz"},
                      SetupCase{"speaker skips the card questions",
                                "x\x1b"
                                "8"
                                "11025\r",
                                Device::Speaker, 0x220, 7, 11'025,
                                "Playing through: PC speaker, 11025 Hz"},
                      SetupCase{"a card with its port and IRQ",
                                "67"
                                "5"
                                "4410\b\b100\r",
                                Device::SoundBlaster, 0x270, 5, 44'100,
                                "Playing through: Sound Blaster, port 270h, IRQ 5, 44100 Hz"},
                      SetupCase{"rates out of range are asked again",
                                "3"
                                "3000\r"
                                "62800\r"
                                "62799\r",
                                Device::DacPair, 0x220, 7, 62'799, " Out of range."}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "a card with its port
        // and IRQ" becomes a_card_with_its_port_and_IRQ. Names must still differ from each other
        // after this change.
        std::string name(info.param.name);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

} // namespace
} // namespace zq::test
