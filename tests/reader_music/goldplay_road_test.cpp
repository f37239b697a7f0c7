// The software player's road through the whole reader: the questions, the set-up's defaults, the
// unpacking, the intro that ends with the song's third order position, the menu with its music,
// the music menu's two lines, and the quit with the music faded out.
#include "tests/reader/screen_reading.h"
#include "tests/reader_music/music_run.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

constexpr Nanos ms = host::milliseconds;
constexpr Nanos frame_70hz = host::seconds / 70;
constexpr Nanos frame_60hz = host::seconds / 60;
// The fade of a stop: one volume step a frame, 63 steps.
constexpr int stop_fade_frames = 63;
// The kit mixes ahead of the moment by one timer period: what it has mixed still sounds.
constexpr Nanos mixed_ahead = 5 * ms;

// The fixture's intro song: 4 orders, speed 6, 50 ticks a second, no jumps in its first two
// patterns, so the third order position begins 2 × 64 rows × 6 ticks ÷ 50 = 15.36 s in.
constexpr Nanos third_position = 15'360 * ms;
// At the Sound Blaster's real rate of 22,222 Hz (time constant 211) a tick is 444 samples, a
// little short of 20 ms: the third position begins 15.2 ms early, at 15.345 s.
constexpr Nanos tick_rounding = 20 * ms;
// Then the kit's 5 ms timer tick that sets the position word, the retrace that the fade-out's
// first step waits for, and the frame that shows it.
constexpr Nanos end_seen_within = 5 * ms + 2 * frame_70hz;

constexpr const char* road = R"(
idle                  # the music question
key i
idle                  # the UltraSound question
key n
idle                  # the player's set-up: the output device
key Enter
idle                  # the Sound Blaster's port
key Enter
idle                  # its IRQ
key Enter
idle                  # the replay rate
key Enter
idle                  # the unpack question
key i
idle                  # the display card menu
key 1
wait 19000            # the intro
idle                  # the title picture
shot title
click 320 240
idle
wait 500
shot menu
click 372 440         # the music button
idle
wait 500
shot music-menu
click 100 184         # "Zene KI-kapcsolása"
idle
wait 1000
click 100 200         # the song line
idle
wait 1500
click 372 440         # the music button again
idle
wait 500
shot menu-again
click 457 440         # quit
wait 4000
)";

class GoldPlayRoad : public testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = new MusicRun(run_music("goldplay-road", road)); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static const MusicRun& run() { return *run_; }
    static const std::vector<std::int16_t>& samples() { return run_->samples(); }
    static bool console_has(const std::string& text) {
        return run_->script_host->console_text().find(text) != std::string::npos;
    }
    // When the program was handed the press of the script's click at `point` (the last one).
    static Nanos press_at(Point point) {
        Nanos at = -1;
        for (const Press& p : run_->host->presses)
            if (p.x == point.x && p.y == point.y) at = p.at;
        if (at < 0) throw std::runtime_error("no press there");
        return at;
    }

  private:
    static MusicRun* run_;
};
MusicRun* GoldPlayRoad::run_ = nullptr;

TEST_F(GoldPlayRoad, TheSetUpTakesItsDefaultsAndBothModulesAndTheSnapshotAreWritten) {
    // Four questions for a Sound Blaster; Enter keeps what the kit holds.
    EXPECT_TRUE(console_has("Gravis Ultra Sound hangkártyát találtam!"));
    EXPECT_TRUE(console_has(" Playing through: Sound Blaster, port 220h, IRQ 7, 22000 Hz\n"));
    EXPECT_TRUE(console_has("Kipakoljam a zenemodulokat?"));
    EXPECT_TRUE(console_has("\nMusics decompressing.........\n"));
    EXPECT_EQ(run().file("PELBRAXO.MOD"), run().blob(intro_module_blob));
    EXPECT_EQ(run().file("ZQ#49_1.MOD"), run().blob(main_module_blob));
    EXPECT_EQ(run().file("$$$$ZQ49.TMP").size(), 35'732u);
}

TEST_F(GoldPlayRoad, TheIntroEndsWhenTheSongsThirdOrderPositionBegins) {
    const IntroFrames intro = intro_frames(run());
    ASSERT_TRUE(intro.first && intro.faded_in && intro.fading_out && intro.next);
    const Nanos song_start = run().host->first_sound_block;
    // The song starts before the screen changes, and the picture comes up out of white.
    EXPECT_GT(intro.first->at, song_start);
    EXPECT_TRUE(all_white(*intro.first));
    EXPECT_GT(loudness(samples(), song_start, intro.faded_in->at), audible);
    const Nanos ended = intro.fading_out->at - song_start;
    EXPECT_GE(ended, third_position - tick_rounding);
    EXPECT_LE(ended, third_position + end_seen_within);
    // It ends on an all-white screen, and the reader's own mode follows.
    EXPECT_TRUE(all_white(*intro.last));
    EXPECT_EQ(intro.next->video_mode, 0x101);
}

TEST_F(GoldPlayRoad, TheIntroSongFadesOutOnTheWhiteScreen) {
    const IntroFrames intro = intro_frames(run());
    ASSERT_TRUE(intro.last && intro.next);
    const Nanos white = intro.last->at;
    const double full = loudness(samples(), white - 1'000 * ms, white - 900 * ms);
    EXPECT_GT(full, audible);
    // 63 frames at 70 Hz after the screen turned white, the song is near silent.
    const Nanos stop = white + stop_fade_frames * frame_70hz;
    EXPECT_GT(loudness(samples(), white, white + 100 * ms), 0.9 * full);
    EXPECT_LT(loudness(samples(), stop - 100 * ms, stop), 0.2 * full);
    EXPECT_LT(stop, intro.next->at);
}

TEST_F(GoldPlayRoad, TheMainSongPlaysBehindTheTitleAndTheMenu) {
    const host::Frame& menu = run().shot("menu").frame;
    EXPECT_EQ(screen_text(menu, 32, 5, 44, 255), "ZYNOQUARTEL #49                     page 1/5");
    EXPECT_GT(loudness(samples(), run().shot_at("title"), run().shot_at("menu") + 500 * ms),
              audible);
}

TEST_F(GoldPlayRoad, SwitchingTheMusicOffFadesItToSilence) {
    const host::Frame& box = run().shot("music-menu").frame;
    EXPECT_EQ(screen_text(box, 14, 11, 15, 255), "Zene KI-kapcsol");
    EXPECT_EQ(screen_text(box, 14, 12, 8, 255), "Pr?badal"); // the fixture's song
    const Nanos off = press_at(music_off_line);
    const Nanos again = press_at(song_line);
    const double before = loudness(samples(), off - 200 * ms, off);
    EXPECT_GT(before, audible);
    // One volume step a frame at 60 Hz, then the player stops: nothing more is heard.
    const Nanos stop = off + stop_fade_frames * frame_60hz;
    EXPECT_GT(loudness(samples(), off, off + 100 * ms), 0.9 * before);
    EXPECT_LT(loudness(samples(), stop - 100 * ms, stop), 0.2 * before);
    EXPECT_GE(last_sound_before(samples(), again), stop - 2 * frame_60hz);
    EXPECT_TRUE(silent(samples(), stop + frame_60hz + mixed_ahead, again));
}

TEST_F(GoldPlayRoad, TheSongLineStartsTheSongAgainFromItsBeginning) {
    const Nanos again = press_at(song_line);
    const Nanos heard = first_sound_from(samples(), again);
    ASSERT_GE(heard, 0);
    // At once: the snapshot's and the module's reads are all that come between.
    EXPECT_LT(heard - again, 50 * ms);
    EXPECT_GT(loudness(samples(), heard, heard + 1'000 * ms), audible);
    // Its first two and a half seconds (past its first note and into its second) are what the
    // song sounded like when it first started, after the intro: no trace of where it was when
    // switched off, at the same volume.
    const IntroFrames intro = intro_frames(run());
    ASSERT_TRUE(intro.last && intro.next);
    const Nanos skip = 10 * ms; // past anything the intro's song still had mixed
    const Nanos first_start =
        same_sound(samples(), heard + skip, 2'500 * ms, intro.last->at, run().shot_at("title"));
    ASSERT_GE(first_start, 0) << "the song's start sounds nowhere like its restart";
    // That was right after the intro's song stopped and the reader's mode was set.
    EXPECT_GT(first_start - skip, intro.next->at);
    EXPECT_LT(first_start - skip, intro.next->at + 100 * ms);
}

TEST_F(GoldPlayRoad, LeavingTheMusicMenuShowsTheMenuWithTheMusicOn) {
    const host::Frame& menu = run().shot("menu-again").frame;
    EXPECT_EQ(screen_text(menu, 32, 5, 44, 255), "ZYNOQUARTEL #49                     page 1/5");
    EXPECT_GT(
        loudness(samples(), run().shot_at("menu-again") - 300 * ms, run().shot_at("menu-again")),
        audible);
}

TEST_F(GoldPlayRoad, QuittingFadesTheMusicOutAndEndsSilentWithCodeZero) {
    EXPECT_FALSE(run().outcome.script_ended);
    EXPECT_EQ(run().outcome.exit_code, 0);
    EXPECT_EQ(run().outcome.final_video_mode, 3);
    const Nanos quit = press_at(quit_button);
    const double before = loudness(samples(), quit - 200 * ms, quit);
    EXPECT_GT(before, audible);
    // The picture fades to black first; the music's fade runs on the black screen, and the
    // program ends as soon as the player has stopped.
    const Nanos fade_start = run().host->presented.back().at;
    const Nanos end = run().outcome.ended_at;
    EXPECT_GT(fade_start, quit);
    EXPECT_NEAR(static_cast<double>(end - fade_start),
                static_cast<double>(stop_fade_frames * frame_60hz),
                static_cast<double>(2 * frame_60hz));
    EXPECT_GT(loudness(samples(), fade_start, fade_start + 100 * ms), 0.9 * before);
    EXPECT_LT(loudness(samples(), end - 100 * ms, end), 0.2 * before);
    // Nothing sounds after the end but what the kit had mixed ahead.
    EXPECT_LE(samples().size() / 2,
              static_cast<std::size_t>(host::sample_frame_at(end + mixed_ahead)));
}

} // namespace
} // namespace zq::test
