// The start-up questions as a user meets them: the screen, the keys that count and the ones that
// do not, and what each answer leaves behind.
#include "tests/music/music_fixture.h"

#include "music/startup_texts.h"
#include "platform/goldplay.h"

#include <string>

namespace zq::test {
namespace {

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::vector<std::uint8_t> cp437_bytes(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = decode_utf8(utf8, i);
        out.push_back(*encode_char(*c, CodePage::Cp437));
    }
    return out;
}

template <std::size_t N>
std::vector<std::uint8_t> bytes_of(const CodedText<N>& text) {
    return {text.bytes.begin(), text.bytes.begin() + static_cast<std::ptrdiff_t>(text.size)};
}

TEST(StartScreenText, IsTheFramedTitleTheHintsTheSignOffAndTheQuestionEndedByACarriageReturn) {
    const std::string indent(14, ' ');
    std::string expected =
        indent + "┌" + repeat("─", 49) + "┐\r\n" + indent + "│" + std::string(16, ' ') +
        "ZYNOQUARTEL #49" + std::string(18, ' ') + "│\r\n" + indent + "│" + std::string(21, ' ') +
        "SETUP" + std::string(23, ' ') + "│\r\n" + indent + "└" + repeat("─", 49) + "┘\r\n";
    expected +=
        "\r\nFIGYELEM!\r\n"
        "Ha még nem tudnád, ime egy-2 kényelmi funkció + egyéb infók:\r\n"
        "■ Gyors elérés az egér jobb gombjára: Ha olvasás közben a BALRA- vagy a JOBBRA\r\n"
        "  nyílra kattintasz rá a jobb-gombbal, akkor a cikk elejére ill. a végére\r\n"
        "  tudsz ugrani. Ugyanez igaz a fömenüben is.\r\n"
        "■ Még egy egeres dolog: ha a cikket olvasva meguntad azt, akkor jobbgombra,\r\n"
        "  (de csak ha a szöveg fölött vagy) visszaléphetsz a fömenübe. Ezzel megspó-\r\n"
        "  rolhatod a felesleges egérhúzgálást.\r\n"
        "■ ! A digi menü miatt kell 305KByte szabad XMS!\r\n"
        "■ ! Ha kifagy az újság a nyitóképnél, akkor valószínüleg rossz az egér drivere!\r\n";
    const std::vector<std::uint8_t> shown = bytes_of(startup_texts::start_screen);
    const std::vector<std::uint8_t> head = cp437_bytes(expected);
    ASSERT_GT(shown.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(shown.begin(), shown.begin() + head.size()), head);

    // Then the sign-off, 50 spaces in and short enough to stay on its line, and the question.
    const std::string rest(shown.begin() + static_cast<std::ptrdiff_t>(head.size()), shown.end());
    const std::string question = "AKARSZ ZEN\x90T? (I/N)\r$";
    ASSERT_GT(rest.size(), question.size());
    EXPECT_EQ(rest.substr(rest.size() - question.size()), question);
    const std::string sign_off = rest.substr(0, rest.size() - question.size());
    EXPECT_EQ(sign_off.substr(0, 50), std::string(50, ' '));
    EXPECT_NE(sign_off[50], ' ');
    ASSERT_EQ(sign_off.substr(sign_off.size() - 2), "\r\n");
    EXPECT_LT(sign_off.size() - 2, 80u);
    EXPECT_EQ(sign_off.find('\n'), sign_off.size() - 1);
}

class StartupQuestionsTest : public MusicTest {
  protected:
    // The session up to the end of ask_for_music; false when it still waited for a key.
    // "{ignored}" in `keys` stands for keys that mean nothing here, "{setup}" for the software
    // player's set-up answered with its defaults.
    bool answer(const std::string& machine, std::string keys) {
        expand(keys, "{ignored}", "key Enter\nkey Esc\nkey y\nkey 5\nkey Left\nkey F1\n");
        expand(keys, "{setup}", "key Enter\nkey Enter\nkey Enter\nkey Enter\n");
        // The wait leaves the program time to finish after its last key.
        start(machine + keys + "wait 1000\n");
        return run([&] { questions_->ask_for_music(); });
    }
    static void expand(std::string& text, std::string_view name, std::string_view keys) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), keys);
    }
    int count_in_console(std::string_view text) {
        const std::string& console = script_host_->console_text();
        int n = 0;
        for (auto at = console.find(text); at != std::string::npos; at = console.find(text, at + 1))
            ++n;
        return n;
    }
};

TEST_F(StartupQuestionsTest, TheScreenStaysWithTheCursorAtTheQuestionAfterANo) {
    ASSERT_TRUE(answer("", "key n\n"));
    EXPECT_EQ(text_row(0), std::string(14, ' ') + "\xDA" + std::string(49, '\xC4') + "\xBF" +
                               std::string(15, ' '));
    EXPECT_EQ(text_row(5).substr(0, 10), "FIGYELEM! ");
    EXPECT_EQ(text_row(15).substr(0, 50), std::string(50, ' '));
    EXPECT_EQ(text_row(16).substr(0, 20), "AKARSZ ZEN\x90T? (I/N) ");
    // A CR alone: nothing scrolled, and the cursor rests at the start of the question's line.
    EXPECT_EQ(pc_->video_bios().cursor().row, 16);
    EXPECT_EQ(pc_->video_bios().cursor().column, 0);
}

struct AnswerCase {
    const char* name;
    const char* machine;
    const char* keys;
    SoundOutput output;
    const char* detection; // nullptr: no GUS screen at all
    bool setup_runs;
};

class Answers : public StartupQuestionsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, DecideTheDeviceAndWhatRuns) {
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(answer(c.machine, c.keys));
    EXPECT_EQ(device_.output(), c.output);
    EXPECT_EQ(device_.music_flag, c.output == SoundOutput::None ? 0 : 1);
    EXPECT_EQ(device_.gus_flag, c.output == SoundOutput::Gus ? 1 : 0);
    EXPECT_EQ(count_in_console("AKARSZ ZENÉT? (I/N)"), 1);
    if (c.detection) {
        EXPECT_EQ(count_in_console(c.detection), 1);
        EXPECT_EQ(count_in_console("Van GUS hangkártyád? (I/N)"), 1);
    } else {
        EXPECT_EQ(count_in_console("Gravis Ultra Sound"), 0);
        EXPECT_EQ(count_in_console("Van GUS"), 0);
    }
    EXPECT_EQ(count_in_console("GoldPlay 1.00") > 0, c.setup_runs);
    // The snapshot is written whichever device was chosen, and only then.
    EXPECT_EQ(file_exists("$$$$ZQ49.TMP"), c.output != SoundOutput::None);
    if (c.output != SoundOutput::None) {
        // The screen is cleared after a yes.
        for (int row = 0; row < 25; ++row) EXPECT_EQ(text_row(row), std::string(80, ' '));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MusicAndGus, Answers,
    ::testing::Values(
        AnswerCase{"lower_no", "", "key n\n", SoundOutput::None, nullptr, false},
        AnswerCase{"no_after_ignored", "", "{ignored}key N\n", SoundOutput::None, nullptr, false},
        AnswerCase{"gus_with_card", "", "key I\nkey I\n", SoundOutput::Gus,
                   "Gravis Ultra Sound hangkártyát találtam!", false},
        AnswerCase{"gus_without_card", "machine gus=off\n", "key i\n{ignored}key i\n",
                   SoundOutput::Gus, "Gravis Ultra Sound hangkártyát NEM találtam!", false},
        AnswerCase{"goldplay_with_card", "", "{ignored}key I\nkey N\n{setup}",
                   SoundOutput::GoldPlay, "Gravis Ultra Sound hangkártyát találtam!", true},
        AnswerCase{"goldplay_without_card", "machine gus=off\n", "key i\nkey n\n{setup}",
                   SoundOutput::GoldPlay, "Gravis Ultra Sound hangkártyát NEM találtam!", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
