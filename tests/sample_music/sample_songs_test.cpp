// The sample issue's modules as files: a valid "M.K." layout, and the timing rules the reader's
// intro relies on.
#include "tests/sample_music/sample_songs.h"

#include "issue/sample/music/songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zq::test {
namespace {

class SampleSongLayout : public ::testing::TestWithParam<std::string> {
  protected:
    const SampleSong& song() const { return GetParam() == "intro" ? intro_song() : main_song(); }
};

TEST_P(SampleSongLayout, HeaderDescribesTheFileExactly) {
    const ReadModule& module = song().module;
    EXPECT_EQ(module.signature, "M.K.");
    // The title's 20 bytes and 31 instrument records of 30 bytes put the song length at byte 950.
    // The byte after it conventionally holds 127.
    EXPECT_EQ(module.bytes[951], 127);
    // These two are assertions because the length is the first index of the loop over the orders
    // below.
    ASSERT_GE(module.song_length, 1);
    ASSERT_LE(module.song_length, 128);
    EXPECT_EQ(module.bytes.size(), module.expected_size);
    EXPECT_LT(module.bytes.size(), 200'000u);
    // Loaders that scan all 128 entries for the highest pattern number must not find one there
    // that the song does not play.
    for (int position = module.song_length; position < 128; ++position)
        EXPECT_EQ(module.orders[static_cast<std::size_t>(position)], 0) << position;
    // Accepts printable ASCII only. A byte from 0x80 up fails whether char is signed or not: it is
    // either negative or above 0x7E.
    for (const char c : module.title) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << module.title;
}

TEST_P(SampleSongLayout, InstrumentsHaveValidSamplesAndLoops) {
    const ReadModule& module = song().module;
    int used = 0;
    for (const ReadInstrument& instrument : module.instruments) {
        SCOPED_TRACE(instrument.name);
        EXPECT_LE(instrument.volume, 64);
        // An empty slot has no bytes of its own, so the checks on sample data must be skipped for
        // it.
        if (instrument.length == 0) {
            EXPECT_EQ(instrument.name, "");
            EXPECT_EQ(instrument.loop_length, 2u);
            continue;
        }
        ++used;
        // Players in the ProTracker tradition keep repeating the first two bytes after a one-shot
        // sample ends, so these must be zero or a tone or click would linger.
        EXPECT_EQ(module.bytes[instrument.data_offset], 0);
        EXPECT_EQ(module.bytes[instrument.data_offset + 1], 0);
        ASSERT_GE(instrument.loop_length, 2u);
        // A length of 2 is the no-loop marker, which goes with a start of 0. Longer loops must end
        // inside the sample, though they may end exactly at its last byte.
        if (instrument.loop_length == 2) {
            EXPECT_EQ(instrument.loop_start, 0u);
        } else {
            EXPECT_LE(instrument.loop_start + instrument.loop_length, instrument.length);
        }
        // A sample that is all zeros is a bug in its synthesis.
        const auto begin =
            module.bytes.begin() + static_cast<std::ptrdiff_t>(instrument.data_offset);
        EXPECT_TRUE(std::any_of(begin, begin + static_cast<std::ptrdiff_t>(instrument.length),
                                [](std::uint8_t b) { return b != 0; }));
    }
    // Only slots that hold sample data were counted, so the empty ones among the 31 do not help to
    // reach six.
    EXPECT_GE(used, 6);
}

TEST_P(SampleSongLayout, EveryNoteNamesAUsedInstrumentAndAPeriodFromTheTable) {
    const ReadModule& module = song().module;
    for (int pattern = 0; pattern < module.pattern_count; ++pattern)
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < 4; ++channel) {
                const ReadCell cell = module.cell(pattern, row, channel);
                SCOPED_TRACE(testing::Message()
                             << "pattern " << pattern << " row " << row << " channel " << channel);
                if (cell.instrument != 0) {
                    // Cells number instruments from 1 and use 0 for none, so instrument 1 is at
                    // index 0.
                    const auto slot = static_cast<std::size_t>(cell.instrument - 1);
                    EXPECT_GT(module.instruments[slot].length, 0u);
                }
                if (cell.period != 0) {
                    // The bounds are the periods of C-1 (856) and B-3 (113), the ends of
                    // ProTracker's three octaves; a smaller period is a higher pitch. Period 0
                    // means no note and is skipped.
                    EXPECT_TRUE(cell.period >= 113 && cell.period <= 856) << cell.period;
                }
            }
}

TEST_P(SampleSongLayout, ComposingAgainGivesTheSameBytes) {
    const bool intro = GetParam() == "intro";
    // Composes afresh and compares with the shared song, which was composed by an earlier call, so
    // anything random or left over from that call would show up as a difference.
    EXPECT_EQ(write_module(intro ? compose_intro_song() : compose_main_song()), song().bytes);
}

INSTANTIATE_TEST_SUITE_P(BothSongs, SampleSongLayout, ::testing::Values("intro", "main"),
                         [](const auto& info) { return info.param; });

TEST(IntroSong, FourPositionsAndPlainOpeningPatterns) {
    const ReadModule& module = intro_song().module;
    EXPECT_EQ(module.title, "PELBRAXO");
    ASSERT_EQ(module.song_length, 4);
    for (int position = 0; position < 2; ++position) {
        // The order list maps a song position to a pattern, so these are the patterns heard first,
        // whatever their numbers.
        const int pattern = module.orders[static_cast<std::size_t>(position)];
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < 4; ++channel) {
                const ReadCell cell = module.cell(pattern, row, channel);
                SCOPED_TRACE(testing::Message() << "position " << position << " row " << row
                                                << " channel " << channel);
                // With no speed or tempo change, jump, break or pattern delay, each of the two
                // patterns lasts 64 × 6 / 50 = 7.68 seconds. The third position therefore begins
                // at 15.36 seconds, which the playback test expects.
                EXPECT_NE(cell.effect, 0xF);
                EXPECT_NE(cell.effect, 0xB);
                EXPECT_NE(cell.effect, 0xD);
                // Effect E keeps its subcommand in the parameter's high nibble, so only EEx, the
                // pattern delay, is ruled out and other E commands stay allowed.
                EXPECT_FALSE(cell.effect == 0xE && cell.param >> 4 == 0xE);
            }
    }
}

TEST(MainSong, PlaysAtLeastNinetySecondsBeforeItRepeats) {
    const ReadModule& module = main_song().module;
    EXPECT_EQ(module.title, "EJFELI KODFEJTES");
    const auto seconds = straight_playing_seconds(module);
    ASSERT_TRUE(seconds) << "the song jumps; its length cannot be reckoned row by row";
    // The reckoned time covers one pass through the order list, so repeats do not count towards
    // the 90 seconds.
    EXPECT_GE(*seconds, 90.0);
}

} // namespace
} // namespace zq::test
