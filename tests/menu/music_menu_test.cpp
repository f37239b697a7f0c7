// The music menu over the fixture issue's background: the box, the two lines that answer, the
// presses that do nothing, and the way out.
#include "tests/menu/menu_rig.h"
#include "tests/music/music_fixture.h"

#include "data/codepage.h"
#include "menu/article_reader.h"
#include "menu/music_menu.h"
#include "common/fatal_error.h"
#include "tests/fixture/fixture_content.h"

#include <cmath>
#include <memory>

namespace zq::test {
namespace {

// Presses, by what lies under them. A user waits two seconds after each, long enough for a stop
// fade and a restart.
constexpr host::Nanos press_spacing = 2 * host::seconds;
// 184 / 16 is text row 11 and 200 / 16 is row 12. The wait of 2000 ms must stay equal to
// press_spacing, because loudness() works out the time of a press from it.
constexpr const char* music_off = "click 100 184\nwait 2000\n"; // text row 11, left column
constexpr const char* song_line = "click 100 200\nwait 2000\n"; // text row 12, left column
// This press leaves the menu, and the wait after it keeps the script from running out before
// music_menu() has returned.
constexpr const char* music_button = "click 372 440\nwait 3000\n";

// The reader needs a way to quit, but the music menu must not use it. Throwing makes a press that
// gets through to it fail the test.
struct NoQuit final : QuitPath {
    void quit_program() override { throw std::logic_error("the music menu quit"); }
};

// One visit to the music menu with the main song playing, as the menu loop makes it.
class Visit {
  public:
    // The shot marks the moment from which press times are counted, and the music button always
    // comes last so that the visit ends.
    Visit(SoundOutput output, const std::string& presses)
        : rig_(std::make_unique<MenuRig>("shot open\n" + presses + music_button)) {
        Pc& pc = rig_->pc;
        std::vector<std::uint8_t> module = fixture::make_module(2);
        // The rig has already entered its scratch folder, so the song is written there and is
        // found by its bare name.
        std::FILE* file = std::fopen("ZQ#49_1.MOD", "wb");
        std::fwrite(module.data(), 1, module.size(), file);
        std::fclose(file);
        arena_ = shrink_program_block(pc.dos());
        // GoldPlay sets only the music flag, Gus sets both, and None clears both.
        device_.music_flag = output == SoundOutput::None ? 0 : 1;
        device_.gus_flag = output == SoundOutput::Gus ? 1 : 0;
        snapshot_ = std::make_unique<PlayerSnapshot>(pc.dos(), pc.goldplay());
        if (output != SoundOutput::None) snapshot_->save_player_snapshot();
        playback_ = std::make_unique<Playback>(device_, pc.goldplay(), pc.gus(), *snapshot_,
                                               rig_->screen, pc.dos(), arena_);
        reader_ = std::make_unique<ArticleReader>(rig_->screen, rig_->background, rig_->input,
                                                  rig_->menu, rig_->work_buffer, quit_);
        menu_ = std::make_unique<MusicMenu>(rig_->screen, rig_->input, *reader_, *playback_,
                                            rig_->issue.song_line);
        // The song is started before the menu opens, so the half second before the first press can
        // serve as the reference loudness.
        playback_->play_module("ZQ#49_1.MOD");
    }
    // The menu goes before the reader and the playback it uses, and the rig, whose screen and PC
    // they use, goes after them.
    ~Visit() {
        menu_.reset();
        reader_.reset();
        playback_.reset();
        rig_.reset();
    }

    // The visit until the music button; how long it lasted.
    host::Nanos run() {
        const host::Nanos start = rig_->pc.machine().now();
        // True would mean that the script ran out while the menu was still waiting, so the visit
        // never ended by its button.
        if (rig_->until_script_ends([&] { menu_->music_menu(); }))
            throw std::logic_error("the music menu did not return");
        return rig_->pc.machine().now() - start;
    }

    MenuRig& rig() { return *rig_; }
    // When the box was up and the first press came.
    host::Nanos opened() const { return rig_->host.shot("open")->at; }
    // The loudness of what was heard between two moments after `from_press` presses.
    double loudness(int press, double from_s, double to_s) const {
        // Press 0 comes at the opening and each later one press_spacing after the last: for press
        // 1, 0.05 to 0.25 s means 2.05 to 2.25 s after the opening. A negative time reaches back
        // before the press.
        const host::Nanos at = opened() + press * press_spacing;
        const auto& samples = rig_->host.audio_samples();
        // Each sample frame takes two entries in the list, hence the factor 2.
        const auto first = static_cast<std::size_t>(
            2 * host::sample_frame_at(at + static_cast<host::Nanos>(from_s * host::seconds)));
        const auto last = static_cast<std::size_t>(
            2 * host::sample_frame_at(at + static_cast<host::Nanos>(to_s * host::seconds)));
        // The result is the root mean square of the samples. The range is cut at the end of the
        // recording, and an empty one gives 0 instead of a division by zero.
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = first; i < last && i < samples.size(); ++i, ++n)
            sum += double(samples[i]) * samples[i];
        return n == 0 ? 0.0 : std::sqrt(sum / double(n));
    }
    MusicMenu& menu() { return *menu_; }
    bool song_playing() { return rig_->pc.goldplay().state().started != 0; }

  private:
    std::unique_ptr<MenuRig> rig_;
    NoQuit quit_;
    ArenaHeaderCopy arena_;
    SoundDevice device_;
    std::unique_ptr<PlayerSnapshot> snapshot_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<ArticleReader> reader_;
    std::unique_ptr<MusicMenu> menu_;
};

// Turns UTF-8 into the font's codes, one byte per character, so the size of the result is the
// number of text cells. decode_utf8 moves i forward; every character must have a code in the
// font's page.
std::vector<std::uint8_t> font_bytes(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) out.push_back(*encode_char(*decode_utf8(utf8, i), CodePage::Font));
    return out;
}

// Repeats whole pieces, not bytes: a line character takes several bytes in UTF-8 but fills one
// cell.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(MusicMenu, DrawsTheTenBoxLinesWithTheIssuesSongLine) {
    Visit visit(SoundOutput::GoldPlay, "");
    // The box is checked after the visit is over, as it is still on the display then.
    visit.run();
    const SongLine& song = visit.rig().issue.song_line;
    // The song line's "from " stands at box column 29, text column 37.
    EXPECT_EQ(std::string(song.begin() + 29, song.begin() + 34), "from ");
    EXPECT_EQ(song[song_line_length], 0);
    const std::string sp = " ";
    // Each line is 60 cells wide with its frame: in the heading, 18 + 21 + 19 = 58 cells stand
    // between the two sides.
    const std::vector<std::vector<std::uint8_t>> lines = {
        font_bytes("╔" + repeat("═", 58) + "╗"),
        font_bytes("║" + repeat(sp, 18) + "== ZYNOQUARTEL #49 ==" + repeat(sp, 19) + "║"),
        font_bytes("║" + repeat(sp, 58) + "║"),
        font_bytes("║" + repeat(sp, 24) + "ZENE-MENÜ" + repeat(sp, 25) + "║"),
        font_bytes("║" + repeat(sp, 58) + "║"),
        font_bytes("║ ┌" + repeat("─", 54) + "┐ ║"),
        font_bytes("║ │ ■ Zene KI-kapcsolása" + repeat(sp, 33) + "│ ║"),
        std::vector<std::uint8_t>(song.begin(), song.begin() + song_line_length),
        font_bytes("║ └" + repeat("─", 54) + "┘ ║"),
        font_bytes("╚" + repeat("═", 58) + "╝"),
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The loop below reads 60 codes from the line, so a wrong length has to stop the test
        // here.
        ASSERT_EQ(lines[i].size(), 60u) << i;
        for (int c = 0; c < 60; ++c)
            EXPECT_TRUE(visit.rig().cell_shows(8 + c, 5 + static_cast<int>(i), lines[i][c], 255))
                << "line " << i << ", column " << c;
    }
    // The box covers columns 8-67 and rows 5-14. These two cells lie just outside its left and
    // right edges.
    EXPECT_TRUE(visit.rig().cell_is_background(7, 5));
    EXPECT_TRUE(visit.rig().cell_is_background(68, 14));
}

// Named by the effect that is expected, not by place: Ignored stands for whatever spot the case
// gives.
enum class Press : std::uint8_t { Off, Song, Ignored };

struct PressCase {
    const char* name;
    std::vector<Press> presses;
    std::string ignored_press = "click 372 184\nwait 2000\n"; // the right column's row 4
};

std::string script_of(const PressCase& c) {
    std::string script;
    for (const Press p : c.presses)
        script += p == Press::Off ? music_off : p == Press::Song ? song_line : c.ignored_press;
    return script;
}

class Presses : public ::testing::TestWithParam<PressCase> {};

// What is heard after each press: a stop fades out over about a second, a start sounds at once.
TEST_P(Presses, SwitchTheSongOffOrRestartItAndNothingElse) {
    const PressCase& c = GetParam();
    Visit visit(SoundOutput::GoldPlay, script_of(c));
    visit.run();
    bool playing = true;
    // The song before the first press is the yardstick for the limits below. The check after it
    // makes sure that something was really heard, since half of silence would prove nothing.
    const double full = visit.loudness(0, -0.5, 0.0);
    ASSERT_GT(full, 300.0);
    for (std::size_t k = 0; k < c.presses.size(); ++k) {
        const int at = static_cast<int>(k);
        // The three spans lie just after the press, near the end of a fade and clearly after it.
        // All end before the next press at 2 s, so none of them picks up its effect.
        const double early = visit.loudness(at, 0.05, 0.25);
        const double late_in_fade = visit.loudness(at, 0.8, 1.0);
        const double after = visit.loudness(at, 1.3, 1.9);
        switch (c.presses[k]) {
        case Press::Off:
            // A second stop has no song left to fade, so then only the silence afterwards is
            // checked.
            if (playing) {
                EXPECT_GT(early, late_in_fade) << k;
                EXPECT_LT(late_in_fade, 0.5 * full) << k;
            }
            EXPECT_EQ(after, 0.0) << k;
            playing = false;
            break;
        case Press::Song:
            // Playing: the stop's fade first. Silent: the song starts without one.
            if (playing) {
                EXPECT_LT(late_in_fade, 0.5 * full) << k;
            } else {
                EXPECT_GT(early, 0.5 * full) << k;
            }
            EXPECT_GT(after, 0.5 * full) << k;
            playing = true;
            break;
        case Press::Ignored:
            // A press without effect must neither dim a playing song nor start a silent one.
            if (playing) {
                EXPECT_GT(late_in_fade, 0.8 * full) << k;
                EXPECT_GT(after, 0.8 * full) << k;
            } else {
                EXPECT_EQ(early + after, 0.0) << k;
            }
            break;
        }
    }
    // The menu's own flag and the player must agree with what was heard.
    EXPECT_EQ(visit.menu().main_song_on(), playing ? 1 : 0);
    EXPECT_EQ(visit.song_playing(), playing);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. The places cover the gap between the columns, the right-hand part of the song line,
// the frame and the other buttons of the bar; quit is pressed after the song is off, to show that
// silence stays silence.
INSTANTIATE_TEST_SUITE_P(
    MusicMenu, Presses,
    ::testing::Values(
        PressCase{"off", {Press::Off}}, PressCase{"off_twice", {Press::Off, Press::Off}},
        PressCase{"song_line_restarts", {Press::Song}},
        PressCase{"song_line_after_off", {Press::Off, Press::Song}},
        PressCase{"song_line_twice", {Press::Song, Press::Song}},
        PressCase{"right_column", {Press::Ignored}},
        PressCase{"gap_between_the_columns", {Press::Ignored}, "click 300 184\nwait 2000\n"},
        PressCase{"song_lines_credit", {Press::Ignored}, "click 300 200\nwait 2000\n"},
        PressCase{"box_frame", {Press::Ignored}, "click 100 168\nwait 2000\n"},
        PressCase{"previous", {Press::Ignored}, "click 100 440\nwait 2000\n"},
        PressCase{"next", {Press::Ignored}, "click 134 440\nwait 2000\n"},
        PressCase{"back", {Press::Ignored}, "click 200 440\nwait 2000\n"},
        PressCase{"save", {Press::Ignored}, "click 285 440\nwait 2000\n"},
        PressCase{"quit", {Press::Off, Press::Ignored}, "click 457 440\nwait 2000\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicMenu, WithoutMusicBothLinesToggleTheFlagAndNothingWaits) {
    // A visit without presses measures the fixed part, so the difference below is the time that
    // one press adds.
    const host::Nanos baseline = Visit(SoundOutput::None, "").run();
    Visit off(SoundOutput::None, music_off);
    // One press and its two seconds: no fade anywhere.
    EXPECT_NEAR(static_cast<double>(off.run() - baseline), static_cast<double>(press_spacing),
                0.2 * host::seconds);
    EXPECT_EQ(off.menu().main_song_on(), 0);
    Visit on(SoundOutput::None, std::string(music_off) + song_line);
    on.run();
    EXPECT_EQ(on.menu().main_song_on(), 1);
    // The flag is on again, yet nothing plays: without sound output the line changes only the
    // flag.
    EXPECT_FALSE(on.song_playing());
}

TEST(MusicMenu, AMissingMainSongEndsTheProgram) {
    Visit visit(SoundOutput::GoldPlay, song_line);
    // The song was loaded and started when the visit was built, so the missing file matters only
    // when the song line starts it again.
    std::remove("ZQ#49_1.MOD");
    try {
        visit.run();
        FAIL() << "the song was played";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason,
                  "cannot open ZQ#49_1.MOD in the current directory: No such file or directory");
    }
}

} // namespace
} // namespace zq::test
