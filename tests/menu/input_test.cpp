// wait_action as a user meets it: where a press lands, which button it was, the lit button.
#include "menu_rig.h"

#include "menu/button_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zq::test {
namespace {

// A pixel position and the action that a press there must give.
struct Point {
    int x;
    int y;
    Action expected;
};

Action nothing() {
    return Action::of(ActionCode::Nothing);
}
Action code(ActionCode c) {
    return Action::of(c);
}
// Rows count through the page: 0-17 down the left title column, 18-35 down the right one. The
// argument must fit in eight bits.
Action row(int r) {
    return Action::select(static_cast<std::uint8_t>(r));
}

// Actions are compared as this text so that a failed expectation prints the code and the row in
// plain numbers.
std::string describe(Action a) {
    std::ostringstream out;
    out << "code " << int(a.value & 0xFF) << " row " << int(a.row());
    return out.str();
}

TEST(WaitAction, TellsWhereEachClickLands) {
    // A title's row follows from the 8×16 cell under the pixel. 287, 150 is cell column 35 and
    // cell row 9, and 9 - 7 gives row 2; 360, 150 is column 45 in the same cell row, so the right
    // column adds 18 and gives row 20. The points come in pairs on both sides of an edge where
    // possible, so that a limit moved by one pixel fails.
    const std::vector<Point> points = {
        // The left title column: cell columns 4-35, cell rows 7-24.
        {32, 112, row(0)},
        {31, 112, nothing()},
        {100, 111, nothing()},
        {287, 150, row(2)},
        {100, 399, row(17)},
        // The gap, the right column's first cell, the right column from cell column 45.
        {288, 150, nothing()},
        {352, 150, nothing()},
        {359, 150, nothing()},
        {360, 150, row(20)},
        {607, 399, row(35)},
        {608, 150, nothing()},
        // Between the titles and the bar.
        {100, 400, nothing()},
        {100, 411, nothing()},
        // The bar, y 412-468, and the gaps between its buttons.
        {86, 412, code(ActionCode::Previous)},
        {116, 468, code(ActionCode::Previous)},
        {85, 440, nothing()},
        {117, 440, nothing()},
        {119, 440, nothing()},
        {120, 440, code(ActionCode::Next)},
        {148, 440, code(ActionCode::Next)},
        {149, 440, nothing()},
        {170, 440, code(ActionCode::Back)},
        {230, 440, code(ActionCode::Back)},
        {256, 440, code(ActionCode::SaveMode)},
        {314, 440, code(ActionCode::SaveMode)},
        {344, 440, code(ActionCode::MusicMenu)},
        {400, 440, code(ActionCode::MusicMenu)},
        {430, 440, code(ActionCode::Quit)},
        {484, 440, code(ActionCode::Quit)},
        {485, 440, nothing()},
        {100, 469, nothing()},
        {100, 472, nothing()},
    };
    // The pause after each click lets the loop below see the button up before the next click
    // begins; otherwise two clicks could merge into one.
    std::string script;
    for (const Point& p : points)
        script += "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 20\n";
    MenuRig rig(script);
    std::vector<Action> seen;
    // The loop has no exit of its own: the exception that ends the script leaves it. A wait_action
    // cut off that way adds nothing, so seen holds only finished results.
    EXPECT_TRUE(rig.until_script_ends([&] {
        for (;;) {
            seen.push_back(rig.input.wait_action());
            // A title answers again for as long as the button is down, so without this wait one
            // click could add several entries.
            rig.wait_for_release();
        }
    }));
    // This must stop the test on a mismatch, because the loop below indexes seen by the positions
    // of points.
    ASSERT_EQ(seen.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(describe(seen[i]), describe(points[i].expected))
            << "at " << points[i].x << ", " << points[i].y;
}

constexpr Nanos ms = host::milliseconds;

// Both buttons go down with no wait between them. The left one comes up after 100 ms and the right
// one 100 ms later, which leaves a stretch with the right button alone.
TEST(WaitAction, BothButtonsTogetherAreNoPress) {
    MenuRig rig("move 100 150\n"
                "press left\n"
                "press right\n"
                "wait 100\n"
                "release left\n"
                "wait 100\n"
                "release right\n"
                "wait 20\n");
    // The script stands still until the first look for input, so this moment is also the script's
    // zero.
    const Nanos start = rig.pc.machine().now();
    const Action action = rig.input.wait_action();
    // Only once the left button is up does the right one count, alone.
    EXPECT_GE(rig.pc.machine().now() - start, 100 * ms);
    EXPECT_EQ(describe(action), describe(row(2)));
    EXPECT_EQ(rig.input.last_button(), right_button);
}

// The pointer is at cell column 50, cell row 9: right column, 9 - 7 + 18 = row 20.
TEST(WaitAction, APressOnATitleCountsAtOnceAndAgainWhileHeld) {
    MenuRig rig("move 400 150\n"
                "press left\n"
                "wait 300\n"
                "release left\n"
                "wait 20\n");
    const Nanos start = rig.pc.machine().now();
    EXPECT_EQ(describe(rig.input.wait_action()), describe(row(20)));
    // The button stays down for 300 ms, so a return within 50 ms cannot have waited for the
    // release.
    EXPECT_LT(rig.pc.machine().now() - start, 50 * ms);
    EXPECT_EQ(rig.pc.mouse().state().buttons & 3, 1) << "the button is still down";
    int again = 0;
    // The same press is still held here. Each further call must give the same row until the
    // release; after that the call waits until the script runs out.
    EXPECT_TRUE(rig.until_script_ends([&] {
        for (;;) {
            EXPECT_EQ(describe(rig.input.wait_action()), describe(row(20)));
            ++again;
        }
    }));
    EXPECT_GT(again, 1);
}

TEST(WaitAction, AHeldButtonIsLitAndCountsOnceOnItsRelease) {
    MenuRig rig("move 200 440\n"
                "press left\n"
                "wait 200\n"
                "shot held\n"
                "release left\n"
                "wait 100\n"
                "shot released\n");
    // Button n of the bar is drawn in colour 31 + n. Back is the third button, hence 34.
    const Rgb back = rig.dac(34);
    ASSERT_EQ(back, (Rgb{42, 4, 6})) << "the menu's colours are loaded";
    const Nanos start = rig.pc.machine().now();
    std::vector<Action> seen;
    EXPECT_TRUE(rig.until_script_ends([&] {
        for (;;) seen.push_back(rig.input.wait_action());
    }));
    ASSERT_EQ(seen.size(), 1u) << "one result for one press";
    EXPECT_EQ(describe(seen[0]), describe(code(ActionCode::Back)));
    // The release must bring the colour back exactly, not merely darken it.
    EXPECT_EQ(rig.dac(34), back);

    const host::Shot* held = rig.host.shot("held");
    const host::Shot* released = rig.host.shot("released");
    ASSERT_TRUE(held && released);
    // The shot comes after the script's 200 ms wait, so the colours in it belong to a button that
    // is still held.
    EXPECT_GE(held->at - start, 200 * ms);
    // A shot has the monitor's eight-bit colours in one flat list, three per index, so the
    // expected DAC values go through shown(): 42 becomes 170 and 63 becomes 255.
    const auto colour = [](const host::Shot* shot, int index) {
        return Rgb{shot->frame.colours[3 * index], shot->frame.colours[3 * index + 1],
                   shot->frame.colours[3 * index + 2]};
    };
    // Lighting raises red from 42 to 63 and leaves green and blue alone. The other five buttons
    // must stay unlit.
    EXPECT_EQ(colour(held, 34), (Rgb{shown(63), shown(4), shown(6)}));
    for (int other : {32, 33, 35, 36, 37})
        EXPECT_EQ(colour(held, other), (Rgb{shown(42), shown(4), shown(6)})) << other;
    EXPECT_EQ(colour(released, 34), (Rgb{shown(42), shown(4), shown(6)}));
}

TEST(WaitAction, AddingTheOtherButtonEndsTheWaitForTheRelease) {
    MenuRig rig("move 460 440\n"
                "press left\n"
                "wait 50\n"
                "press right\n"
                "wait 500\n"
                "release right\n"
                "release left\n");
    const Nanos start = rig.pc.machine().now();
    EXPECT_EQ(describe(rig.input.wait_action()), describe(code(ActionCode::Quit)));
    // The second button goes down at 50 ms and both stay down for another 500 ms. Returning before
    // 200 ms shows that the second press ended the wait, not a release.
    EXPECT_LT(rig.pc.machine().now() - start, 200 * ms);
    // The button that started the press is reported, not the one added later.
    EXPECT_EQ(rig.input.last_button(), left_button);
    // Quit is button 6, so its colour is 37; red at 42 means that it is unlit again.
    EXPECT_EQ(rig.dac(37)[0], 42);
}

TEST(WaitAction, TheButtonOfEachPressIsKeptAlsoWhenItHitsNothing) {
    MenuRig rig("click 20 20 right\n"
                "wait 20\n"
                "click 130 440\n"
                "wait 20\n"
                "click 20 20 right\n"
                "wait 20\n");
    // The third click repeats the first after a left one, so a button left over from an earlier
    // press would show up as a wrong pair.
    std::vector<std::pair<Action, std::uint16_t>> seen;
    EXPECT_TRUE(rig.until_script_ends([&] {
        for (;;) {
            const Action a = rig.input.wait_action();
            seen.emplace_back(a, rig.input.last_button());
            rig.wait_for_release();
        }
    }));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::pair(nothing(), right_button));
    EXPECT_EQ(seen[1], std::pair(code(ActionCode::Next), left_button));
    EXPECT_EQ(seen[2], std::pair(nothing(), right_button));
}

TEST(ButtonBar, ResetUnlightsEveryButtonAndKeepsItsGreenAndBlue) {
    MenuRig rig("");
    for (int n = 1; n <= 6; ++n) {
        // Port 0x3C8 selects the colour to write and 0x3C9 then takes red, green and blue in that
        // order. Green n and blue 10n differ for each button, so a mix-up between buttons is
        // visible; the largest, 60, still fits in six bits.
        rig.pc.out(0x3C8, static_cast<std::uint8_t>(31 + n));
        rig.pc.out(0x3C9, 63);
        rig.pc.out(0x3C9, static_cast<std::uint8_t>(n));
        rig.pc.out(0x3C9, static_cast<std::uint8_t>(10 * n));
    }
    rig.input.highlight_button(2);
    EXPECT_EQ(rig.dac(33), (Rgb{63, 2, 20}));
    const Nanos start = rig.pc.machine().now();
    rig.input.reset_buttons();
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(rig.dac(31 + n),
                  (Rgb{42, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(10 * n)}))
            << "button " << n;
    // One retrace for each button.
    const Nanos frame = rig.pc.vga().frame_period();
    // The first retrace may come at any point within a frame, so six waits last between five and
    // six frames. The half frame on top allows for the work in between.
    EXPECT_GT(rig.pc.machine().now() - start, 5 * frame);
    EXPECT_LE(rig.pc.machine().now() - start, 6 * frame + frame / 2);
}

} // namespace
} // namespace zq::test
