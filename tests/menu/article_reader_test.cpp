// The reader driven by clicks: which page each click shows, which clicks redraw, and the two
// ways out, back to the menu and quitting.
#include "menu_rig.h"

#include "menu/article_reader.h"
#include "platform/program_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zq::test {
namespace {

// Stands in for the frame's quit path, which ends the program.
class CountingQuit final : public QuitPath {
  public:
    explicit CountingQuit(Pc& pc) : pc_(pc) {}
    // The count comes before terminate, which does not return here: it leaves through the
    // ProgramExit that the last test catches.
    void quit_program() override {
        ++calls;
        pc_.dos().terminate(0);
    }
    int calls = 0;

  private:
    Pc& pc_;
};

struct ReaderRig {
    // The article is put into the work buffer by hand, with the 1Ah that ends drawing and the 0FFh
    // that ends pagination, so read_article can be called without extracting anything.
    explicit ReaderRig(const std::string& script, int lines)
        : rig(script), quit(rig.pc),
          reader(rig.screen, rig.background, rig.input, rig.menu, rig.work_buffer, quit) {
        std::string text;
        for (int n = 0; n < lines; ++n) text += line_name(n) + "\r\n";
        text += '\x1A';
        std::copy(text.begin(), text.end(), rig.work_buffer.begin() + work_data);
        rig.work_buffer[work_data + text.size()] = 0xFF;
    }
    static std::string line_name(int n) {
        char name[32];
        std::snprintf(name, sizeof name, "P%02d L%02d", n / 20, n % 20);
        return name;
    }
    // The order matters: members are built as declared, and the reader's constructor takes
    // references to parts of the rig and to quit.
    MenuRig rig;
    CountingQuit quit;
    ArticleReader reader;
};

// The values index target_points and target_names, so all three must keep the same order.
enum Target {
    PreviousButton,
    NextButton,
    BackButton,
    SaveButton,
    MusicButton,
    QuitButton,
    Title,
    Empty
};
constexpr std::array<std::array<int, 2>, 8> target_points = {
    {{100, 440}, {130, 440}, {200, 440}, {280, 440}, {370, 440}, {460, 440}, {500, 300}, {20, 20}}};
constexpr std::array<const char*, 8> target_names = {"previous", "next", "back",  "save",
                                                     "music",    "quit", "title", "empty"};

// Gives one script line, such as "click 130 440 right" for the right button on NextButton.
std::string click(Target target, bool right) {
    return "click " + std::to_string(target_points[target][0]) + " " +
           std::to_string(target_points[target][1]) + (right ? " right" : "") + "\n";
}

// True only for a frame with the complete menu palette, all 256 colours of three levels each. A
// blank screen or a single level still on its way in a fade makes it false.
bool shows_menu_colours(MenuRig& rig, const host::Frame& frame) {
    if (frame.blank) return false;
    for (std::size_t i = 0; i < 768; ++i)
        if (frame.colours[i] != shown(rig.issue.menu_palette[i])) return false;
    return true;
}

// Page `page` of a `lines`-line article in the frame, where no pointer covers the text.
std::string page_differences(MenuRig& rig, const host::Frame& frame, int page, int lines) {
    // The expected page is rebuilt from the line numbers alone. The remainder by 20 brings each
    // page's first line back to row 5, and min shortens the last page.
    ExpectedScreen expected(rig.background_pixels);
    for (int n = page * 20; n < std::min(lines, page * 20 + 20); ++n) {
        const std::string name = ReaderRig::line_name(n);
        expected.text(4, 5 + n % 20,
                      {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}, 255);
    }
    // Only part of the frame is compared, because the pointer is in the picture too, wherever the
    // last click left it.
    return expected.differences(frame, 0, 200, 80, 400);
}

struct Turn {
    Target target;
    bool right;
    int page;    // shown afterwards
    bool redraw; // the screen fades out and in again
};

void run_turns(int lines, const std::vector<Turn>& turns) {
    // Each click is followed by two shots: one after a short wait, when a redraw is still fading,
    // and one after a long wait, when the screen has settled.
    std::string script = "wait 100\nshot opened\n";
    for (std::size_t i = 0; i < turns.size(); ++i) {
        script += click(turns[i].target, turns[i].right);
        script += "wait 100\nshot quick-" + std::to_string(i) + "\n";
        script += "wait 1500\nshot settled-" + std::to_string(i) + "\n";
    }
    ReaderRig r(script, lines);
    // True means that the script ran out while the reader was still running; none of these clicks
    // may leave it.
    EXPECT_TRUE(r.rig.until_script_ends([&] { r.reader.read_article(); }));
    const host::Shot* opened = r.rig.host.shot("opened");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(page_differences(r.rig, opened->frame, 0, lines), "");
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const Turn& t = turns[i];
        SCOPED_TRACE(std::to_string(i) + ": " + (t.right ? "right " : "left ") +
                     target_names[t.target]);
        const host::Shot* quick = r.rig.host.shot("quick-" + std::to_string(i));
        const host::Shot* settled = r.rig.host.shot("settled-" + std::to_string(i));
        // A missing shot would be a null pointer, and both are dereferenced below.
        ASSERT_TRUE(quick && settled);
        // A redraw is recognised by its fade: the early frame lacks the menu's full colours. A
        // click that is ignored leaves them untouched.
        EXPECT_EQ(!shows_menu_colours(r.rig, quick->frame), t.redraw);
        EXPECT_TRUE(shows_menu_colours(r.rig, settled->frame));
        EXPECT_EQ(page_differences(r.rig, settled->frame, t.page, lines), "");
    }
}

// The left button steps one page and does nothing at either end. The right button jumps to the
// first or last page and redraws even when that page is already shown, as the second right click
// on PreviousButton does. Left clicks elsewhere change nothing.
TEST(ArticleReader, TurnsPagesWithEitherButton) {
    // Three pages: 20, 20 and 10 lines.
    run_turns(50, {
                      {PreviousButton, false, 0, false},
                      {NextButton, false, 1, true},
                      {NextButton, false, 2, true},
                      {NextButton, false, 2, false},
                      {NextButton, true, 2, true},
                      {PreviousButton, true, 0, true},
                      {PreviousButton, true, 0, true},
                      {NextButton, true, 2, true},
                      {PreviousButton, false, 1, true},
                      {Title, false, 1, false},
                      {MusicButton, false, 1, false},
                      {SaveButton, false, 1, false},
                      {Empty, false, 1, false},
                  });
}

TEST(ArticleReader, InAOnePageArticleOnlyTheRightPreviousRedraws) {
    // Twelve lines make a single page, number 0. The two buttons differ here: a right click on
    // NextButton is ignored, while one on PreviousButton still redraws the page.
    run_turns(12, {
                      {NextButton, true, 0, false},
                      {NextButton, false, 0, false},
                      {PreviousButton, false, 0, false},
                      {PreviousButton, true, 0, true},
                  });
}

TEST(ArticleReader, GoesBackToTheMenuOrQuits) {
    struct Ending {
        Target target;
        bool right;
        bool quits;
    };
    // A right click away from the two page buttons goes back to the menu, except on QuitButton,
    // which quits with either button; BackButton also takes either.
    const std::vector<Ending> endings = {
        {BackButton, false, false}, {BackButton, true, false}, {Title, true, false},
        {MusicButton, true, false}, {SaveButton, true, false}, {Empty, true, false},
        {QuitButton, false, true},  {QuitButton, true, true},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(std::string(e.right ? "right " : "left ") + target_names[e.target]);
        // The first click turns to page 1, so the reader is left from a page it has redrawn. The
        // closing wait gives it time to leave before the script runs out.
        ReaderRig r(click(NextButton, false) + "wait 1500\n" + click(e.target, e.right) +
                        "wait 1500\n",
                    50);
        // A page other than the first, so that a return to a default page would be noticed. Pages
        // count from 0, hence "page 4/5" in the header below.
        r.rig.menu.set_menu_page(3);
        bool exited = false;
        // ProgramExit is caught inside the callback, so quitting and going back both end it
        // normally and ran_out stays false for either.
        const bool ran_out = r.rig.until_script_ends([&] {
            try {
                r.reader.read_article();
            } catch (const ProgramExit& exit) {
                exited = true;
                EXPECT_EQ(exit.code, 0);
            }
        });
        EXPECT_FALSE(ran_out);
        EXPECT_EQ(exited, e.quits);
        EXPECT_EQ(r.quit.calls, e.quits ? 1 : 0);
        // After quitting there is no menu on the screen to compare.
        if (e.quits) continue;
        // The menu page that was shown before, drawn afresh: its header, no line of the article.
        EXPECT_EQ(r.rig.menu.menu_page(), 3);
        ExpectedScreen expected(r.rig.background_pixels);
        const std::string header = "ZYNOQUARTEL #49                     page 4/5";
        expected.text(32, 5, {reinterpret_cast<const std::uint8_t*>(header.data()), header.size()},
                      255);
        // A menu page holds 36 entries in two columns of 18: entry 0 at column 4 and entry 18 at
        // column 44 share row 7.
        for (int i = 0; i < 18; ++i) {
            expected.text(4, 7 + i, r.rig.issue.menu[menu_index(3, i)].title, 254);
            expected.text(44, 7 + i, r.rig.issue.menu[menu_index(3, 18 + i)].title, 254);
        }
        EXPECT_EQ(expected.differences(r.rig), "");
    }
}

} // namespace
} // namespace zq::test
