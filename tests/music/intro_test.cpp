// The intro as a user sees and hears it: the picture fades in from white, stays until the
// intro song's third order position (or Esc on the UltraSound), and fades back to white before
// the song stops.
#include "tests/music/music_fixture.h"

#include "common/fatal_error.h"
#include "tests/fixture/fixture_content.h"

#include <algorithm>

namespace zq::test {
namespace {

constexpr host::Nanos frame_period = host::seconds / 70;
// Two patterns of 64 rows at 6 ticks a row, 50 ticks a second.
constexpr host::Nanos third_position = 15'360 * host::milliseconds;

std::uint8_t shown(std::uint8_t six_bit) {
    return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
}

class IntroTest : public MusicTest {
  protected:
    void begin(SoundOutput output, const std::string& script) {
        start(script);
        write_file("PELBRAXO.MOD", fixture::make_module(4));
        const fixture::Bytes picture = fixture::make_intro_picture();
        std::copy(picture.begin(), picture.end(), work_buffer_.begin() + work_data);
        for (std::size_t i = 0; i < 768; ++i) picture_colours_[i] = shown(picture[32 + i]);
        choose(output);
    }
    void play() {
        ASSERT_TRUE(run([&] { intro_->play_intro(); })) << "the intro never ended";
    }

    // When the song started: its first sound.
    host::Nanos song_start() const { return host_->sound.front().at; }
    // The first frame that shows the picture in its own colours, and the first after it that
    // no longer does: the end of the fade-in and the start of the fade-out.
    host::Nanos faded_in() const {
        for (const Presented& p : host_->presented)
            if (p.video_mode == 0x13 && p.colours == picture_colours_) return p.at;
        return -1;
    }
    host::Nanos fading_out() const {
        bool shown_once = false;
        for (const Presented& p : host_->presented) {
            const bool picture = p.video_mode == 0x13 && p.colours == picture_colours_;
            if (shown_once && !picture) return p.at;
            shown_once = shown_once || picture;
        }
        return -1;
    }
    static bool all_white(const Presented& p) {
        return std::all_of(p.colours.begin(), p.colours.end(), [](auto c) { return c == 255; });
    }

    std::array<std::uint8_t, 768> picture_colours_{};
};

TEST_F(IntroTest, WithTheSoftwarePlayerItEndsWhenTheThirdOrderPositionBegins) {
    begin(SoundOutput::GoldPlay, "wait 40000\n");
    play();
    const host::Nanos start = song_start();
    // The song starts before the screen changes; the fade-in from white takes 64 frames.
    ASSERT_FALSE(host_->presented.empty());
    const auto first_intro_frame =
        std::find_if(host_->presented.begin(), host_->presented.end(),
                     [](const Presented& p) { return p.video_mode == 0x13; });
    ASSERT_NE(first_intro_frame, host_->presented.end());
    EXPECT_GT(first_intro_frame->at, start);
    EXPECT_TRUE(all_white(*first_intro_frame));
    EXPECT_NEAR(static_cast<double>(faded_in() - start), 64.0 * frame_period, 2.0 * frame_period);
    // The picture stays until the song's third order position, 15.36 s after it started.
    EXPECT_GE(fading_out(), start + third_position);
    EXPECT_LE(fading_out(), start + third_position + 2 * frame_period);
}

TEST_F(IntroTest, EveryIntroEndsOnAnAllWhiteScreenBeforeTheMusicStops) {
    begin(SoundOutput::GoldPlay, "wait 40000\n");
    play();
    const auto white =
        std::find_if(host_->presented.begin(), host_->presented.end(),
                     [&](const Presented& p) { return p.at > fading_out() && all_white(p); });
    ASSERT_NE(white, host_->presented.end());
    EXPECT_NEAR(static_cast<double>(white->at - fading_out()), 63.0 * frame_period,
                2.0 * frame_period);
    EXPECT_TRUE(all_white(host_->presented.back()));
    EXPECT_EQ(pc_->vga().mode().number, 0x13);
    EXPECT_TRUE(std::all_of(screen_->fade_levels().begin(), screen_->fade_levels().end(),
                            [](auto c) { return c == 63; }));
    // The song fades out on the white screen, and is silent once the intro is over.
    EXPECT_GT(loudness_between(host_->sound, white->at, white->at + 10 * frame_period), 100.0);
    EXPECT_EQ(
        loudness_between(host_->sound, now() + 20 * host::milliseconds, now() + host::seconds),
        0.0);
    EXPECT_NEAR(static_cast<double>(now() - white->at), 63.0 * frame_period, 3.0 * frame_period);
}

TEST_F(IntroTest, WithTheUltraSoundOnlyEscEndsIt) {
    begin(SoundOutput::Gus, "wait 40000\nkeydown Esc\nwait 100\nkeyup Esc\nwait 3000\n");
    play();
    EXPECT_GE(fading_out(), 40 * host::seconds);
    EXPECT_LE(fading_out(), 40 * host::seconds + 2 * frame_period);
    EXPECT_TRUE(all_white(host_->presented.back()));
}

struct KeyCase {
    const char* name;
    const char* keys; // during the fade-in, which ends about 0.95 s into the session
    bool ends_at_once;
};

class KeysDuringTheFadeIn : public IntroTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysDuringTheFadeIn, OnlyAnEscStillHeldEndsTheWait) {
    begin(SoundOutput::GoldPlay, std::string(GetParam().keys) + "wait 40000\n");
    play();
    const host::Nanos end = GetParam().ends_at_once ? faded_in() : song_start() + third_position;
    EXPECT_GE(fading_out(), end);
    EXPECT_LE(fading_out(), end + 2 * frame_period);
    EXPECT_TRUE(all_white(host_->presented.back()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysDuringTheFadeIn,
    ::testing::Values(KeyCase{"esc_held", "wait 500\nkeydown Esc\n", true},
                      KeyCase{"esc_pressed_and_released", "wait 300\nkey Esc\n", false},
                      KeyCase{"other_key_held", "wait 500\nkeydown A\n", false},
                      KeyCase{"enter_pressed", "wait 500\nkey Enter\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, WithoutMusicThereIsNoIntroAtAll) {
    begin(SoundOutput::None, "wait 1000\n");
    const host::Nanos start = now();
    play();
    EXPECT_LT(now() - start, host::milliseconds);
    EXPECT_EQ(pc_->vga().mode().number, 0x03);
    EXPECT_TRUE(host_->sound.empty());
}

TEST_F(IntroTest, AMissingIntroSongEndsTheProgramBeforeTheScreenChanges) {
    begin(SoundOutput::GoldPlay, "wait 1000\n");
    std::filesystem::remove("PELBRAXO.MOD");
    try {
        intro_->play_intro();
        FAIL() << "the intro went on";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason,
                  "cannot open PELBRAXO.MOD in the current directory: No such file or directory");
    }
    EXPECT_EQ(pc_->vga().mode().number, 0x03);
}

} // namespace
} // namespace zq::test
