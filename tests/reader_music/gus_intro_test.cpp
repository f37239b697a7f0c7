// The UltraSound's road: its player never moves the software player's position word, so only
// Esc ends the intro; an Esc still held when the fade-in ends ends it at once, and other keys do
// nothing.
#include "tests/reader_music/music_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace zq::test {
namespace {

constexpr Nanos ms = host::milliseconds;
constexpr Nanos frame_70hz = host::seconds / 70;
constexpr std::uint8_t esc_scan = 0x01;
// The card's player mixes one 50 Hz tick ahead.
constexpr Nanos gus_tick = 20 * ms;
// The wait sees the Esc at its next look at the port; the fade-out's first step waits for a
// retrace, and the frame after shows it.
constexpr Nanos esc_seen_within = 2 * frame_70hz;

struct EscCase {
    const char* name;
    // From the card choice on, while the intro runs. A user's key stays down a while: a press
    // and release in the same moment leaves the port with the release code, which is no Esc.
    const char* keys;
    bool ends_after_fade_in; // an Esc held down as the fade-in ends
};
void PrintTo(const EscCase& c, std::ostream* out) {
    *out << c.name;
}

class GusIntro : public testing::TestWithParam<EscCase> {};

TEST_P(GusIntro, OnlyEscEndsIt) {
    const std::string script = std::string(R"(
idle                  # the music question
key I
idle                  # the UltraSound question
key I
idle                  # the unpack question
key i
idle                  # the display card menu
key 1
)") + GetParam().keys + "wait 3000\nidle\nshot title\n" +
                               click(title_click) + "idle\nwait 300\nshot menu\n" +
                               click(quit_button) + "wait 2000\n";
    const MusicRun run = run_music(std::string("gus-intro-") + GetParam().name, script);
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 0);
    // The snapshot is taken whichever device was chosen.
    EXPECT_EQ(run.file("$$$$ZQ49.TMP").size(), 35'732u);

    const IntroFrames intro = intro_frames(run);
    ASSERT_TRUE(intro.first && intro.faded_in && intro.fading_out && intro.last);
    const Nanos song_start = run.host->first_sound_block;
    ASSERT_GE(song_start, 0);
    EXPECT_GT(loudness(run.samples(), intro.faded_in->at, intro.fading_out->at), audible);

    const auto esc = std::find_if(run.host->keys.begin(), run.host->keys.end(),
                                  [](const KeyDown& k) { return k.scan == esc_scan; });
    ASSERT_NE(esc, run.host->keys.end());
    const Nanos end_cause = GetParam().ends_after_fade_in ? intro.faded_in->at : esc->at;
    EXPECT_GE(intro.fading_out->at, end_cause);
    EXPECT_LE(intro.fading_out->at, end_cause + esc_seen_within);
    if (!GetParam().ends_after_fade_in) {
        // Long past the point where the software player's song would have ended it.
        EXPECT_GT(esc->at - song_start, 20 * host::seconds);
    }
    EXPECT_TRUE(all_white(*intro.last));
    // The main song on the card behind the menu; at the quit it plays on through the picture's
    // fade and stops without a fade of its own.
    EXPECT_GT(loudness(run.samples(), run.shot_at("title"), run.shot_at("menu")), audible);
    const Nanos faded = run.host->presented.back().at;
    EXPECT_GT(loudness(run.samples(), faded - 100 * ms, faded), audible);
    EXPECT_LE(frame_time(static_cast<std::int64_t>(run.samples().size() / 2)),
              run.outcome.ended_at + gus_tick);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GusIntro,
    testing::Values(
        EscCase{"esc_after_20s", "wait 22000\nkeydown Esc\nwait 100\nkeyup Esc\n", false},
        EscCase{"other_keys_first",
                "wait 2000\nkey a\nwait 1000\nkey Enter\nwait 1000\nkeydown Space\nwait 16000\n"
                "keyup Space\nkey n\nwait 1000\nkeydown Esc\nwait 100\nkeyup Esc\n",
                false},
        EscCase{"esc_held_through_the_fade_in", "wait 500\nkeydown Esc\nwait 1500\nkeyup Esc\n",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
