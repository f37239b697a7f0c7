// The kits' sound core on its own: song timing in emulated time, the devices' rates and output
// character, the master volume, and which bytes count as a module.
#include "platform/detail/sound/devices.h"
#include "platform/detail/sound/mod_layout.h"
#include "platform/detail/sound/music_stream.h"
#include "tests/platform/sound/sound_measures.h"
#include "tests/platform/sound/tiny_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace zq::sound {
namespace {

using host::milliseconds;
using host::seconds;

// Order changes are looked for only at these steps, so a change can be noticed up to 5 ms late.
// The timing test allows two steps.
constexpr Nanos block = 5 * milliseconds;

// The same sound at two stages: the values the device puts out, and the interleaved stereo that
// the host gets.
struct Rendered {
    std::vector<std::int16_t> device;
    std::vector<std::int16_t> host;
};

// The table goes with formats that have a number of levels. The 16-bit format, whose levels are 0,
// passes none.
MusicStream stream_for(const std::vector<std::uint8_t>& mod, const DeviceFormat& format, int rate,
                       std::optional<ConstLevelTable> table, int interpolation = 1) {
    auto player = ModulePlayer::open(mod, {rate, format.channels, interpolation, false});
    EXPECT_TRUE(player);
    return MusicStream(std::move(player), OutputStage(format, rate, table), 0);
}

// render_until takes a point in time and not a length, so t climbs from one block to the next: 400
// ms makes 80 calls. A remainder shorter than a block is not rendered. Each block is copied into
// the result before the next call.
Rendered render(MusicStream& stream, Nanos length, int volume = full_volume) {
    Rendered out;
    for (Nanos t = block; t <= length; t += block) {
        const SoundBlock b = stream.render_until(t, volume);
        out.device.insert(out.device.end(), b.device.begin(), b.device.end());
        out.host.insert(out.host.end(), b.host.begin(), b.host.end());
    }
    return out;
}

// Four orders of 7.68 s last 30.72 s, so 33 s hold exactly four changes, at 7.68, 15.36, 23.04 and
// 30.72 s. The last is the return to order 0; the next would come at 38.4 s.
TEST(SoundCore, OrderPositionsFollowEmulatedTimeAndTheSongRepeats) {
    const auto mod = test::tiny_module({.patterns = 2, .orders = 4});
    std::array<std::uint8_t, level_table_size> table{};
    fill_level_table(table, 256);
    MusicStream stream = stream_for(mod, {1, 256, 16'000}, 22'000, table);

    std::vector<std::pair<Nanos, int>> changes; // when each new order was first seen
    int last = stream.order();
    EXPECT_EQ(last, 0);
    for (Nanos t = block; t <= 33 * seconds; t += block) {
        stream.render_until(t, full_volume);
        // The assignment inside the call both updates last and supplies the order stored with the
        // time.
        if (stream.order() != last) changes.emplace_back(t, last = stream.order());
    }
    const Nanos pattern = static_cast<Nanos>(test::seconds_per_pattern * seconds);
    ASSERT_EQ(changes.size(), 4u);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The orders expected are 1, 2, 3 and then 0 again.
        EXPECT_EQ(changes[i].second, static_cast<int>((i + 1) % 4));
        EXPECT_NEAR(static_cast<double>(changes[i].first),
                    static_cast<double>((static_cast<Nanos>(i) + 1) * pattern),
                    static_cast<double>(2 * block));
    }
}

TEST(SoundCore, DeviceRatesAreWhatTheClocksGive) {
    struct Case {
        Device device;
        int asked;
        int got;
        int levels;
    };
    // A clock gives only whole divisions of its rate: 1,000,000 / (256 − 211) = 22,222 for the
    // Sound Blaster, and 1,193,182 / 54 = 22,096 for the speaker. A speaker pulse cannot be longer
    // than its sample, so 54 counts allow 54 levels, while the 149 counts at 8,008 Hz still give
    // 64.
    const std::array<Case, 7> cases = {{
        {Device::SoundBlaster, 22'000, 22'222, 256},    // time constant 211
        {Device::SoundBlaster, 62'799, 43'478, 256},    // the DSP's fastest 8-bit output
        {Device::SoundBlasterPro, 22'000, 21'739, 256}, // two channels share the DSP
        {Device::DacLpt1, 62'799, 62'799, 256},         // PIT divisor 19
        {Device::DacPair, 4'000, 4'004, 256},           // divisor 298
        {Device::Speaker, 22'000, 22'096, 54},          // 54 PIT counts a sample
        {Device::Speaker, 8'000, 8'008, 64},
    }};
    for (const Case& c : cases) {
        const DeviceRate rate = device_rate(c.device, c.asked);
        // The message names the device and the rate asked, because a failure inside the loop would
        // not show its row.
        EXPECT_EQ(rate.hz(), c.got) << static_cast<int>(c.device) << " at " << c.asked;
        EXPECT_EQ(device_format(c.device, rate).levels, c.levels);
    }
}

TEST(SoundCore, EachDeviceHasItsOwnOutputCharacter) {
    struct Case {
        std::string_view name;
        DeviceFormat format;
        int rate;
        std::size_t most_levels;
    };
    std::vector<Case> cases;
    for (const DeviceTraits& t : device_traits) {
        const DeviceRate rate = device_rate(t.device, 22'050);
        cases.push_back({"GoldPlay device", device_format(t.device, rate), rate.hz(),
                         t.pulse_width ? 64u : 256u});
    }
    // Zero levels mark the 16-bit format, and the loop below chooses its table, interpolation and
    // limits by that.
    cases.push_back({"UltraSound", {2, 0, 20'000}, 44'100, 65'536});

    // Two sawtooths on the left at unrelated pitches: their sum takes far more than 256 values.
    const auto left =
        test::tiny_module({.channel = 0, .amplitude = 120, .saw = true, .second_channel = 3});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.name << " " << i);
        const bool sixteen_bit = c.format.levels == 0;
        std::array<std::uint8_t, level_table_size> table{};
        // The 16-bit case fills a table too, but does not use it: the stream gets nullopt instead.
        fill_level_table(table, sixteen_bit ? 256 : c.format.levels);
        const auto use_table = sixteen_bit ? std::nullopt : std::optional<ConstLevelTable>(table);
        MusicStream stream = stream_for(left, c.format, c.rate, use_table, sixteen_bit ? 2 : 1);
        const Rendered out = render(stream, 400 * milliseconds);
        ASSERT_FALSE(out.device.empty());
        const std::set<std::int16_t> levels(out.device.begin(), out.device.end());
        EXPECT_LE(levels.size(), c.most_levels);
        // The lower bound matters as much as the upper one, which silence would also pass. For
        // 16-bit output it proves more values than any 8-bit device could give.
        EXPECT_GT(levels.size(), sixteen_bit ? 256u : 16u);
        if (!sixteen_bit) {
            // Each sample is one of the device's codes, a whole step of the 16-bit range.
            const int step = 65'536 / c.format.levels;
            // A step is 256 for 256 levels and 1,213 for the 54 levels of a speaker at this rate.
            // Zero is a multiple too, so silence fits the rule.
            EXPECT_TRUE(std::all_of(levels.begin(), levels.end(),
                                    [step](std::int16_t v) { return v % step == 0; }));
        }
        const test::StereoMeasure host = test::measure_stereo(out.host);
        EXPECT_GT(host.left_rms, 1'000.0);
        // A mono device must reach both host channels with equal samples, so only a stereo format
        // can show the panning.
        if (c.format.channels == 1)
            EXPECT_TRUE(host.identical);
        else
            EXPECT_LT(host.right_rms, host.left_rms / 10); // hard panned: the right stays quiet
    }
}

TEST(SoundCore, MasterVolumeScalesTheOutput) {
    const auto mod = test::tiny_module({.amplitude = 120});
    std::array<std::uint8_t, level_table_size> table{};
    fill_level_table(table, 256);
    // Each volume gets a new stream, so that all of them measure the same first 300 ms of the
    // song. The left channel is enough, as the note is struck on channel 0.
    auto rms_at = [&](int volume) {
        MusicStream stream = stream_for(mod, {1, 256, 16'000}, 22'000, table);
        return test::measure_stereo(render(stream, 300 * milliseconds, volume).host).left_rms;
    };
    const double full = rms_at(64);
    EXPECT_GT(full, 2'000.0);
    EXPECT_NEAR(rms_at(32) / full, 0.5, 0.05);
    // Exact scaling would give 1/64 of the full level. The limit of 1/30 leaves room for the
    // rounding to 256 levels, which weighs most on quiet sound.
    EXPECT_LT(rms_at(1), full / 30);
    // An exact comparison holds here because the root of a sum of zeros is exactly zero, so a
    // single sample other than zero fails the test.
    EXPECT_EQ(rms_at(0), 0.0);
}

TEST(SoundCore, OnlyWellFormedModulesArePlayable) {
    const auto mod = test::tiny_module({.patterns = 2});
    // The span has a fixed size, so the layout is worked out from the header alone, before any
    // pattern or sample is at hand.
    const auto layout = read_mod_layout(
        std::span<const std::uint8_t, mod_header_size>(mod.data(), mod_header_size));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->channels, 4);
    EXPECT_EQ(layout->patterns, 2);
    EXPECT_EQ(layout->pattern_end, mod_header_size + 2 * 1024);
    // Only the first instrument has data, 16 words or 32 bytes; the other thirty have length 0.
    EXPECT_EQ(layout->sample_total(), 32u);
    EXPECT_TRUE(playable(mod));

    // The copy differs from the good module in its tag alone.
    auto unsigned_mod = mod;
    std::copy_n("ABCD", 4, unsigned_mod.begin() + 1080);
    EXPECT_FALSE(read_mod_layout(
        std::span<const std::uint8_t, mod_header_size>(unsigned_mod.data(), mod_header_size)));

    const std::string_view text = "This is a text file, not a module.\r\n";
    // The text has 36 bytes and the empty span none, so neither reaches the tag at offset 1080.
    // Both must be refused for their length.
    EXPECT_FALSE(playable({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    EXPECT_FALSE(playable({}));
}

} // namespace
} // namespace zq::sound
