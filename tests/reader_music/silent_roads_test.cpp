// The roads on which nothing may be heard: no music wanted, where no module, no snapshot and no
// intro come; and the modules left unpacked while missing, where the intro's song cannot be
// loaded and the program ends through its fatal path before the intro's screen.
#include "tests/reader_music/music_run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace zq::test {
namespace {

constexpr Nanos ms = host::milliseconds;

bool no_sound_at_all(const MusicRun& run) {
    return std::all_of(run.samples().begin(), run.samples().end(),
                       [](std::int16_t s) { return s == 0; });
}

bool shown_in_mode(const MusicRun& run, int mode) {
    return std::any_of(run.host->presented.begin(), run.host->presented.end(),
                       [mode](const Presented& p) { return p.video_mode == mode; });
}

TEST(WithoutMusic, NothingIsWrittenNothingSoundsAndThereIsNoIntro) {
    const std::string script = "idle\nkey n\nidle\nshot cards\nkey 1\nidle\nshot title\n" +
                               click(title_click) + "idle\n" + click(music_button) + "idle\n" +
                               click(music_off_line) + "idle\n" + click(song_line) + "idle\n" +
                               click(music_off_line) + "idle\n" + click(music_button) + "idle\n" +
                               click(quit_button) + "wait 3000\n";
    const MusicRun run = run_music("without-music", script);
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 0);
    for (const char* name : {"PELBRAXO.MOD", "ZQ#49_1.MOD", "$$$$ZQ49.TMP"})
        EXPECT_FALSE(run.has_file(name)) << name;
    EXPECT_EQ(run.script_host->console_text().find("Kipakoljam"), std::string::npos);
    EXPECT_EQ(run.script_host->console_text().find("GoldPlay"), std::string::npos);

    EXPECT_TRUE(no_sound_at_all(run));
    EXPECT_EQ(run.host->first_sound_block, -1) << "a player sent sound";
    // From the card menu straight to the title picture.
    EXPECT_FALSE(shown_in_mode(run, 0x13));
    EXPECT_EQ(run.shot("title").frame.video_mode, 0x101);
    EXPECT_LT(run.shot_at("title") - run.shot_at("cards"), 2 * host::seconds);
    // The music menu's lines answer at once: no stop fade, no load.
    std::vector<Nanos> box_presses;
    for (const Press& p : run.host->presses)
        if (p.y == song_line.y || p.y == music_off_line.y) box_presses.push_back(p.at);
    ASSERT_EQ(box_presses.size(), 3u);
    EXPECT_LT(box_presses.back() - box_presses.front(), 100 * ms);
}

struct MissingModulesCase {
    const char* name;
    const char* answers; // the music question to the unpack question
};
void PrintTo(const MissingModulesCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingModules : public testing::TestWithParam<MissingModulesCase> {};

TEST_P(MissingModules, EndTheProgramAtTheIntroThroughTheFatalPath) {
    const std::string script =
        std::string(GetParam().answers) + "idle\nkey N\nidle\nkey 1\nwait 5000\n";
    const MusicRun run = run_music(std::string("missing-modules-") + GetParam().name, script);
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 2);
    EXPECT_EQ(run.script_host->error_text(),
              "ZQ#49.EXE: cannot open PELBRAXO.MOD in the current directory: No such file or "
              "directory\n");
    EXPECT_EQ(run.script_host->console_text().find("Musics decompressing"), std::string::npos);
    EXPECT_FALSE(run.has_file("PELBRAXO.MOD"));
    EXPECT_FALSE(run.has_file("ZQ#49_1.MOD"));
    EXPECT_EQ(run.file("$$$$ZQ49.TMP").size(), 35'732u);
    // The song fails before the screen changes; the way out ends in text mode.
    EXPECT_FALSE(shown_in_mode(run, 0x13));
    EXPECT_EQ(run.outcome.final_video_mode, 3);
    EXPECT_TRUE(no_sound_at_all(run));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, MissingModules,
    testing::Values(MissingModulesCase{"goldplay", "idle\nkey i\nidle\nkey n\nidle\nkey Enter\n"
                                                   "idle\nkey Enter\nidle\nkey Enter\nidle\n"
                                                   "key Enter\n"},
                    MissingModulesCase{"gus", "idle\nkey i\nidle\nkey i\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
