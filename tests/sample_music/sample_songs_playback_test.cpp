// The sample issue's modules as a player hears them (libopenmpt): channels, length, the moment
// the intro's third order position begins, and a mix that is music, neither silence nor noise.
#include "tests/sample_music/sample_songs.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq::test {
namespace {

constexpr std::int32_t rate = 48'000;
// Two patterns of 64 rows, at the default 6 ticks a row and 50 ticks a second, last 768 / 50 =
// 15.36 seconds.
constexpr double intro_third_position_seconds = 2 * 64 * 6 / 50.0;

struct Stereo {
    std::vector<float> left, right;
};

// Plays from the player's current position until read returns 0 frames. The player is at its end
// afterwards, so another rendering needs a new one.
Stereo render_all(openmpt::module& player) {
    Stereo out;
    std::vector<float> left(4096), right(4096);
    while (const std::size_t got = player.read(rate, left.size(), left.data(), right.data())) {
        // The last block can be shorter than 4096 frames; only the frames just delivered are
        // copied, since the rest of the buffer is left from the block before.
        out.left.insert(out.left.end(), left.begin(), left.begin() + static_cast<long>(got));
        out.right.insert(out.right.end(), right.begin(), right.begin() + static_cast<long>(got));
    }
    return out;
}

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (const float s : samples) sum += double{s} * s;
    // An empty rendering counts as silence, which avoids dividing by zero.
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The strongest normalized autocorrelation over pitches of 40 Hz to 1.2 kHz in a window: near 1
// for a steady tone, near 0 for noise.
double periodicity(const std::vector<float>& mono, std::size_t start, std::size_t size) {
    // Starting from 0 means that silence, or a window with only negative correlations, scores 0.
    double best = 0;
    // A pitch's period in samples is the rate divided by its frequency, so the lags run from 40
    // samples (1.2 kHz) to 1200 (40 Hz).
    for (std::size_t lag = rate / 1200; lag <= rate / 40; ++lag) {
        double cross = 0, a = 0, b = 0;
        // Both factors stay inside the window, so longer lags compare fewer pairs: 2896 of them at
        // lag 1200 in a window of 4096. The caller must keep start + size within the samples.
        for (std::size_t i = start; i + lag < start + size; ++i) {
            cross += double{mono[i]} * mono[i + lag];
            a += double{mono[i]} * mono[i];
            b += double{mono[i + lag]} * mono[i + lag];
        }
        // Dividing by the energy of both stretches makes the score independent of loudness. A
        // silent stretch is skipped, as it would give 0 / 0.
        if (a > 0 && b > 0) best = std::max(best, cross / std::sqrt(a * b));
    }
    return best;
}

class SampleSongPlayback : public ::testing::TestWithParam<std::string> {
  protected:
    const SampleSong& song() const { return GetParam() == "intro" ? intro_song() : main_song(); }
};

TEST_P(SampleSongPlayback, LoadsWithFourChannelsAndTheReckonedLength) {
    openmpt::module player(song().bytes);
    EXPECT_EQ(player.get_num_channels(), 4);
    EXPECT_EQ(player.get_num_orders(), song().module.song_length);
    const auto reckoned = straight_playing_seconds(song().module);
    ASSERT_TRUE(reckoned);
    // The player's own duration and the reckoning from the cells are independent, so agreement
    // within a millisecond checks both.
    EXPECT_NEAR(player.get_duration_seconds(), *reckoned, 0.001);
}

TEST_P(SampleSongPlayback, MixIsBalancedNotClippingAndTonal) {
    openmpt::module player(song().bytes);
    const Stereo audio = render_all(player);
    ASSERT_GT(audio.left.size(), static_cast<std::size_t>(10 * rate));
    const double left = rms(audio.left);
    const double right = rms(audio.right);
    EXPECT_GT(left, 0.05);
    EXPECT_GT(right, 0.05);
    EXPECT_LT(left, 0.35);
    EXPECT_LT(right, 0.35);
    // The sides may differ by less than 3 dB either way, a ratio of about 1.41.
    EXPECT_LT(std::fabs(20 * std::log10(left / right)), 3.0)
        << "left " << left << " right " << right;

    std::vector<float> mono(audio.left.size());
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
        // The comparison adds 1 or 0, so a frame that reaches full scale on both sides counts
        // once.
        clipped += std::fabs(audio.left[i]) >= 0.999f || std::fabs(audio.right[i]) >= 0.999f;
    }
    EXPECT_EQ(clipped, 0u);

    // Sustained tones (bass, chords, melody) make most stretches of the song clearly periodic;
    // noise of the same length is not.
    constexpr std::size_t window = 4096;
    constexpr double tonal_periodicity = 0.4;
    std::vector<float> noise(window);
    std::uint32_t state = 1;
    // The unsigned state wraps by definition, so the noise is the same in each run. The shift
    // keeps the upper 24 bits, which the next loop maps from 0..2^24 to -1..1.
    for (float& s : noise) s = static_cast<float>((state = state * 1664525u + 1013904223u) >> 8);
    for (float& s : noise) s = s / 8388608.0f - 1.0f;
    // A control for the measure itself: unless noise scores below 0.2, passing the 0.4 limit would
    // say little about the music.
    ASSERT_LT(periodicity(noise, 0, window), tonal_periodicity / 2);
    int windows = 0, tonal = 0;
    // Windows of about 85 ms are taken every two seconds, beginning half a second in, and the loop
    // ends before one would run past the samples.
    for (std::size_t start = rate / 2; start + window < mono.size(); start += 2 * rate) {
        ++windows;
        tonal += periodicity(mono, start, window) > tonal_periodicity;
    }
    EXPECT_GE(tonal * 2, windows) << tonal << " of " << windows << " windows are tonal";
}

TEST_P(SampleSongPlayback, EveryChannelIsHeard) {
    for (int solo = 0; solo < 4; ++solo) {
        // Rendering uses up a player, so each solo channel needs a new one, muted before its first
        // read.
        openmpt::module_ext player(song().bytes);
        auto* interactive = static_cast<openmpt::ext::interactive*>(
            player.get_interface(openmpt::ext::interactive_id));
        ASSERT_NE(interactive, nullptr);
        for (int channel = 0; channel < 4; ++channel)
            interactive->set_channel_mute_status(channel, channel != solo);
        const Stereo audio = render_all(player);
        // A channel may be panned to one side, so the two levels are added rather than tested
        // singly.
        EXPECT_GT(rms(audio.left) + rms(audio.right), 0.03) << "channel " << solo;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSongs, SampleSongPlayback, ::testing::Values("intro", "main"),
                         [](const auto& info) { return info.param; });

TEST(IntroSongPlayback, ThirdOrderPositionBeginsAfterTwoDefaultPatterns) {
    openmpt::module player(intro_song().bytes);
    // Seeking returns the time of the new position, here the start of order 2, counted from 0.
    EXPECT_NEAR(player.set_position_order_row(2, 0), intro_third_position_seconds, 1e-6);

    // And as it plays: a millisecond at a time, the first one that reaches position 2.
    openmpt::module playing(intro_song().bytes);
    // 48 frames at 48 kHz are one millisecond.
    constexpr std::size_t step = rate / 1000;
    std::vector<float> left(step), right(step);
    std::size_t rendered = 0;
    while (playing.get_current_order() < 2) {
        ASSERT_EQ(playing.read(rate, step, left.data(), right.data()), step);
        // The step in which position 2 is reached is not counted, so the total is the time at
        // which that step began. The 2 ms tolerance below covers this one-step grain.
        if (playing.get_current_order() < 2) rendered += step;
        // Ends the loop with a failure after 30 seconds if the song never reaches position 2.
        ASSERT_LT(rendered, static_cast<std::size_t>(30 * rate));
    }
    EXPECT_NEAR(static_cast<double>(rendered) / rate, intro_third_position_seconds, 0.002);
}

TEST(MainSongPlayback, PlaysAtLeastNinetySeconds) {
    openmpt::module player(main_song().bytes);
    EXPECT_GE(player.get_duration_seconds(), 90.0);
}

} // namespace
} // namespace zq::test
