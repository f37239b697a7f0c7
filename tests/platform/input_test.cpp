/*
 * Feeds the emulated mouse and keyboard with events queued on the host and checks what a DOS
 * program would read back. The events carry emulated times, and the tests mostly reach them by
 * reading the driver, the port or the BIOS buffer, since such calls let emulated time pass. PcTest
 * builds a new machine for each test, and the mouse tests call reset first so that ranges and
 * position start from known values.
 */
#include "pc_fixture.h"
#include "platform/program_exit.h"

namespace zq::test {
namespace {

using host::milliseconds;
using host::MouseButton;

class MouseTest : public PcTest {
  protected:
    Mouse& mouse() { return pc().mouse(); }
    // Reads the driver until its state differs from `before`.
    MouseState state_change(const MouseState& before, int& reads) {
        for (reads = 1;; ++reads) {
            const MouseState s = mouse().state();
            if (s.x != before.x || s.y != before.y || s.buttons != before.buttons) return s;
            // Gives up after 10,001 reads and returns the unchanged state, so an event that never
            // arrives fails the caller's expectation instead of hanging the test.
            if (reads > 10'000) return s;
        }
    }
};

TEST_F(MouseTest, ResetReportsTwoButtonsAndCentresThePointer) {
    const MouseReset r = mouse().reset();
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    const MouseState s = mouse().state();
    EXPECT_EQ(s.x, 320);
    EXPECT_EQ(s.y, 100);
    EXPECT_FALSE(mouse().cursor_shown());
    ASSERT_FALSE(host().pointer_moves.empty());
    EXPECT_EQ(host().pointer_moves.back(), (std::pair<int, int>{320, 100}));
}

TEST_F(MouseTest, WithoutADriverResetAnswersZero) {
    MachineConfig config;
    config.mouse = false;
    // start replaces both the host and the machine, so references taken from host() or pc() before
    // this call are no longer valid.
    start(config);
    EXPECT_EQ(mouse().reset().ax, 0);
}

TEST_F(MouseTest, TheHostPointerIsClampedToTheRanges) {
    mouse().reset();
    const MouseState centred = mouse().state();
    host().move(0, 1000, 900);
    int reads = 0;
    MouseState s = state_change(centred, reads);
    EXPECT_EQ(s.x, 639); // reset's ranges: 0–639, 0–199
    EXPECT_EQ(s.y, 199);

    mouse().set_horizontal_range(0, 1247);
    mouse().set_vertical_range(944, 0); // given the wrong way round, as drivers accept
    // Beyond the new limits by 32 and 15, so both values are clamped; the 944 also shows that the
    // swapped ends were put in order.
    host().move(now() + milliseconds, 1279, 959);
    s = state_change(s, reads);
    EXPECT_EQ(s.x, 1247);
    EXPECT_EQ(s.y, 944);
    host().move(now() + milliseconds, 17, 33);
    s = state_change(s, reads);
    EXPECT_EQ(s.x, 17);
    EXPECT_EQ(s.y, 33);
}

TEST_F(MouseTest, ShrinkingARangeClampsThePosition) {
    mouse().reset();
    // Reset left the pointer at 320, 100, outside both new ranges, so it must end at their upper
    // limits without any mouse event.
    mouse().set_horizontal_range(0, 100);
    mouse().set_vertical_range(50, 60);
    const MouseState s = mouse().state();
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 60);
}

TEST_F(MouseTest, SetPositionClampsAndMovesTheHostCursor) {
    mouse().reset();
    mouse().set_horizontal_range(0, 1247);
    mouse().set_vertical_range(0, 944);
    mouse().set_position(600, 2000);
    const MouseState s = mouse().state();
    EXPECT_EQ(s.x, 600);
    EXPECT_EQ(s.y, 944);
    EXPECT_EQ(host().pointer_moves.back(), (std::pair<int, int>{600, 944}));
    // The cast turns -1 into 65,535; taken as unsigned it would be clamped to 1247 instead of 0.
    mouse().set_position(static_cast<std::uint16_t>(-1), 0); // 2 × 0 − 1 from a nudge at x = 0
    EXPECT_EQ(mouse().state().x, 0);                         // a signed -1, clamped
}

TEST_F(MouseTest, ButtonsAreBitsZeroToTwo) {
    mouse().reset();
    host().button(milliseconds, MouseButton::Right, true);
    host().button(2 * milliseconds, MouseButton::Left, true);
    host().button(3 * milliseconds, MouseButton::Right, false);
    host().button(4 * milliseconds, MouseButton::Middle, true);
    int reads = 0;
    MouseState s = state_change(mouse().state(), reads);
    // Right is bit 1, left bit 0 and middle bit 2, so the states run 2, 2 + 1 = 3, 3 - 2 = 1 and 1
    // + 4 = 5.
    EXPECT_EQ(s.buttons, 2);
    s = state_change(s, reads);
    EXPECT_EQ(s.buttons, 3);
    s = state_change(s, reads);
    EXPECT_EQ(s.buttons, 1);
    s = state_change(s, reads);
    EXPECT_EQ(s.buttons, 5);
}

// A quick click while the program computes (a fade, a picture being unpacked): the first read
// afterwards already sees the button up, as the driver's interrupts would have it.
TEST_F(MouseTest, AClickWhileTheProgramIsBusyIsOverAtTheNextRead) {
    mouse().reset();
    const MouseState centred = mouse().state();
    host().button(now() + milliseconds, MouseButton::Left, true);
    int reads = 0;
    // Seeing the press first matters: without it, the final 0 could also mean that no click ever
    // arrived.
    ASSERT_EQ(state_change(centred, reads).buttons, 1);
    host().button(now() + 80 * milliseconds, MouseButton::Left, false);
    pc().machine().work(500 * milliseconds);
    EXPECT_EQ(mouse().state().buttons, 0);
}

TEST_F(MouseTest, PollingAnUnchangedMouseWaitsForTheNextEvent) {
    mouse().reset();
    host().move(500 * milliseconds, 10, 10);
    int reads = 0;
    state_change(mouse().state(), reads);
    EXPECT_GE(now(), 500 * milliseconds);
    // At 25 µs a call, 500 ms would take 20,000 reads, and state_change would give up before that.
    EXPECT_LT(reads, 100); // not half a second of 25 µs calls
    EXPECT_GT(host().idle_calls, 0);
}

TEST_F(MouseTest, ShowAndHideKeepACounter) {
    mouse().reset();
    // The count starts at -1 after reset, and the cursor shows at 0: hide gives -2, the first show
    // -1 and the second 0.
    mouse().hide_cursor();
    mouse().show_cursor();
    EXPECT_FALSE(mouse().cursor_shown());
    mouse().show_cursor();
    EXPECT_TRUE(mouse().cursor_shown());
    // The extra show doesn't count past 0, so a single hide is enough to hide the cursor again.
    mouse().show_cursor();
    mouse().hide_cursor();
    EXPECT_FALSE(mouse().cursor_shown());
}

class KeyboardTest : public PcTest {
  protected:
    Keyboard& keyboard() { return pc().keyboard(); }
};

TEST_F(KeyboardTest, TheBufferHoldsSixteenKeysAndDropsTheSeventeenth) {
    for (int i = 0; i < 17; ++i)
        host().press(milliseconds, static_cast<std::uint8_t>(0x02 + i),
                     static_cast<std::uint8_t>('a' + i));
    for (int i = 0; i < 16; ++i) {
        const BiosKey k = keyboard().read_key();
        EXPECT_EQ(k.ascii, 'a' + i);
        // Scan code in the high byte, ASCII in the low one: the first key gives 0x0261.
        EXPECT_EQ(k.ax(), (0x02 + i) << 8 | ('a' + i));
    }
    // Nothing more comes: the run ends while the program waits for a key.
    EXPECT_THROW(keyboard().read_key(), ProgramExit);
}

TEST_F(KeyboardTest, ReadKeyWaitsInEmulatedTime) {
    host().press(2 * host::seconds, 0x01, 0x1B);
    const BiosKey k = keyboard().read_key();
    EXPECT_EQ(k.scan, 0x01);
    EXPECT_EQ(k.ascii, 0x1B);
    EXPECT_GE(now(), 2 * host::seconds);
    EXPECT_LT(now(), 2 * host::seconds + 10 * milliseconds);
}

TEST_F(KeyboardTest, CheckKeyLeavesTheKeyInTheBuffer) {
    // With nothing typed check_key answers at once, where read_key would wait.
    EXPECT_FALSE(keyboard().check_key());
    host().press(0, 0x1C, 0x0D);
    ASSERT_TRUE(keyboard().check_key());
    EXPECT_EQ(keyboard().check_key()->ascii, 0x0D);
    EXPECT_EQ(keyboard().read_key().ascii, 0x0D);
}

TEST_F(KeyboardTest, PortSixtyHoldsTheLastMakeOrBreakCode) {
    host().key(10 * milliseconds, 0x01, 0x1B, true);
    host().key(20 * milliseconds, 0x01, 0x1B, false);
    host().key(30 * milliseconds, 0x2A, 0, true); // left shift: the port sees it, the buffer not
    EXPECT_EQ(pc().in(keyboard_data_port), 0x00);
    std::vector<std::uint8_t> seen;
    for (int reads = 0; seen.size() < 3 && reads < 1000; ++reads) {
        const std::uint8_t v = pc().in(keyboard_data_port);
        // Keeps changes only: the initial 0x00 is skipped, and so are repeated reads of the same
        // code.
        if (seen.empty() ? v != 0 : v != seen.back()) seen.push_back(v);
    }
    // A break code is the make code with bit 7 set, so releasing 0x01 gives 0x81.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{0x01, 0x81, 0x2A}));
    EXPECT_GE(now(), 30 * milliseconds);
    EXPECT_EQ(keyboard().read_key().scan, 0x01); // the Esc is still in the BIOS buffer
    EXPECT_FALSE(keyboard().check_key());
}

} // namespace
} // namespace zq::test
