// Where a press counts on the menu screen, and what the pointer does around a picture.
#include "reader_run.h"
#include "screen_reading.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

// Says no to the music, picks card 1 and closes the title picture, which leaves page 1 of the
// menu. It ends without a shot or a wait, so each test adds "wait 50" before its own shot.
constexpr const char* to_the_menu = "idle\nkey n\nidle\nkey 1\nidle\nclick 320 240\nidle\n";

// The last three cells of the 44-cell header that starts at column 32: 32 + 41 = 73, where "1/5"
// stands.
std::string header_page(const host::Frame& frame) {
    return screen_text(frame, 73, 5, 3, 255);
}
// Tells an article by the missing menu header, so it is meaningful only where the screen is either
// the menu or an article.
bool shows_article(const host::Frame& frame) {
    return screen_text(frame, 32, 5, 11, 255) != "ZYNOQUARTEL";
}

struct Press {
    // Not owned: the string behind it has to live as long as the Press does.
    const char* pages; // clicks that bring the wanted page before the press
    int x;
    int y;
    bool opens;
};

// The left column takes x from 32 to 287, cells 4 to 35, and the right one from 360 to 607, cells
// 45 to 75. Cell row 9 spans y 144 to 159. Each edge is pressed on its last pixel inside, and all
// but the lower one also a pixel further out.
TEST(PointerEdges, TheTitleColumnsAnswerExactlyInsideTheirCells) {
    // Has to outlive the table below, which holds only pointers to its characters.
    const std::string to_page_3 = "click 134 440\nidle\nclick 134 440\nidle\n";
    // Page 1 row 2 (cell row 9) on the left, page 3 row 20 (also cell row 9) on the right.
    const std::vector<Press> presses = {
        {"", 32, 150, true},
        {"", 31, 150, false},
        {"", 287, 150, true},
        {"", 288, 150, false},
        {"", 100, 144, true},
        {"", 100, 143, false},
        {"", 100, 159, true},
        {to_page_3.c_str(), 360, 150, true},
        {to_page_3.c_str(), 359, 150, false},
        {to_page_3.c_str(), 607, 150, true},
        {to_page_3.c_str(), 608, 150, false},
    };
    // Gives every press a run name of its own, since run_fixture() empties the shot folder of that
    // name first. Each press also gets a new reader, as an opened article would change what the
    // next one hits.
    int n = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " " << p.pages);
        const std::string script = std::string(to_the_menu) + p.pages + "click " +
                                   std::to_string(p.x) + " " + std::to_string(p.y) +
                                   "\nidle\nwait 50\nshot after\n";
        const ReaderRun run = run_fixture("title-press-" + std::to_string(n++), script);
        EXPECT_EQ(shows_article(run.shot("after")), p.opens);
    }
}

// The box runs from 120 to 148 and from 412 to 468, edges included, around the centre 134, 440
// that button_point() gives. Two opposite corners turn the page; a point one pixel outside each of
// the four sides does not.
TEST(PointerEdges, TheNextButtonAnswersExactlyInsideItsBox) {
    struct Case {
        int x;
        int y;
        const char* page;
    };
    const std::vector<Case> cases = {
        {120, 412, "2/5"}, {148, 468, "2/5"}, {119, 440, "1/5"},
        {149, 440, "1/5"}, {130, 411, "1/5"}, {130, 469, "1/5"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const ReaderRun run =
            run_fixture("bar-press-" + std::to_string(n++),
                        std::string(to_the_menu) + "click " + std::to_string(c.x) + " " +
                            std::to_string(c.y) + "\nidle\nwait 50\nshot after\n");
        EXPECT_EQ(header_page(run.shot("after")), c.page);
    }
}

// No wait stands between the two presses, so the left button is not left alone long enough to open
// the row. Once the right one is released, the left one, still down, counts as a press and opens
// the article.
TEST(PointerEdges, BothButtonsTogetherDoNothingUntilOneIsLetGo) {
    const ReaderRun run = run_fixture(
        "both-buttons", std::string(to_the_menu) +
                            "move 40 152\npress left\npress right\nwait 500\nshot both\n"
                            "release right\nidle\nwait 50\nshot one\nrelease left\nidle\n");
    EXPECT_FALSE(shows_article(run.shot("both")));
    EXPECT_EQ(run.shot("both").colours, run.shot("one").colours); // no fade meanwhile either
    EXPECT_TRUE(shows_article(run.shot("one")));
}

// The button goes down on the menu and stays down over the article that it opened. The first line
// has to be there while it is held, after 1500 more, and after the release, so neither the hold
// nor the release acts on the new screen.
TEST(PointerEdges, APressHeldOnATitleOpensItOnceAndTheArticleStays) {
    const ReaderRun run = run_fixture(
        "held-press", std::string(to_the_menu) +
                          "move 40 168\npress left\nidle\nwait 50\nshot held\nwait 1500\n"
                          "shot still-held\nrelease left\nidle\nwait 50\nshot released\n");
    for (const char* name : {"held", "still-held", "released"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(screen_text(run.shot(name), 4, 5, 6, 255), "Sor 01");
    }
}

// One session visits all the positions, each with a move, a pause to let the pointer be drawn, and
// a shot.
TEST(PointerEdges, ThePointerStopsAtColumn623AndRow472AndAtTheTopLeftCorner) {
    const auto at = [](int x, int y, const char* shot) {
        return "move " + std::to_string(x) + " " + std::to_string(y) + "\nidle\nwait 50\nshot " +
               shot + "\n";
    };
    const ReaderRun run =
        run_fixture("pointer-range", std::string(to_the_menu) + at(639, 479, "beyond") +
                                         at(623, 472, "last") + at(622, 472, "left-of-last") +
                                         at(623, 471, "above-last") + at(0, 0, "first") +
                                         at(1, 0, "right-of-first") + at(0, 1, "below-first"));
    // Beyond the range the pointer is drawn where the range ends, and one step inside it is not.
    EXPECT_EQ(run.shot("beyond").pixels, run.shot("last").pixels);
    // The neighbours must differ by a single step in each direction. Without these checks the
    // equality above would also hold if the pointer were missing from the shots.
    EXPECT_NE(run.shot("left-of-last").pixels, run.shot("last").pixels);
    EXPECT_NE(run.shot("above-last").pixels, run.shot("last").pixels);
    EXPECT_NE(run.shot("right-of-first").pixels, run.shot("first").pixels);
    EXPECT_NE(run.shot("below-first").pixels, run.shot("first").pixels);
}

TEST(PointerEdges, AfterAPictureThePointerIsWhereThePictureWasOpened) {
    // The "before" shot is taken with the pointer already on the row but the button still up, so
    // it shows the plain menu that has to come back.
    const ReaderRun run =
        run_fixture("pointer-after-picture", std::string(to_the_menu) +
                                                 "move 40 248\nidle\nwait 50\nshot before\n"
                                                 "press left\nwait 100\nrelease left\nidle\n"
                                                 "click 500 100\nidle\nwait 50\nshot back\n");
    // The picture was closed with a click at 500, 100 and the driver reset meanwhile; the menu
    // comes back with the pointer drawn where it was, pixel for pixel as before.
    EXPECT_EQ(run.shot("back").pixels, run.shot("before").pixels);
    // In half pixels the position 40, 248 is 80, 496.
    EXPECT_EQ(run.host->pointer(), (host::HalfPixels{80, 496}));
}

} // namespace
} // namespace zq::test
