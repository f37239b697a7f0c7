// Which wait a polling loop asks of the host while a mixing interrupt is installed: one for sound
// alone while nothing the program watches falls due first, a plain one otherwise.
#include "platform/detail/machine.h"

#include <gtest/gtest.h>

#include <optional>

namespace zq {
namespace {

using host::milliseconds;
using host::never;

// Keeps the latest wait the machine asked for, and last stays empty until there is one. No input
// ever arrives, so only the clock can end a wait.
class WaitRecorder final : public host::Host {
  public:
    struct Call {
        bool sound = false;
        Nanos deadline = 0;
        Nanos seen = 0;
    };
    std::optional<Call> last;

    bool poll_input(Nanos, host::InputEvent&) override { return false; }
    Nanos wait(Nanos now, Nanos deadline) override {
        last = Call{false, deadline, never};
        // Without a deadline the time stays where it is, since returning never would throw the
        // clock to its far end.
        return deadline == never ? now : deadline;
    }
    Nanos wait_for_sound(Nanos, Nanos deadline, Nanos seen) override {
        last = Call{true, deadline, seen};
        return deadline;
    }
    void pace(Nanos) override {}
    void input_idle(Nanos) override {}
    void present(const host::Frame&, Nanos) override {}
    void console(std::string_view) override {}
    void audio(std::span<const std::int16_t>, Nanos) override {}
    void pointer_moved(int, int) override {}
};

// Stands in for the VGA: its retrace edges every 7 ms.
class Retraces final : public RetraceSource {
  public:
    // The edge is strictly later than now: at 0 it is 7 ms, and at exactly 7 ms it is 14 ms. An
    // edge equal to now would give a wait of no length.
    Nanos next_retrace_edge(Nanos now) const override { return (now / edge + 1) * edge; }
    Nanos next_retrace_start(Nanos now) const override { return (now / frame + 1) * frame; }
    bool picture_changed() const override { return false; }
    void present(Nanos) override {}
    static constexpr Nanos edge = 7 * milliseconds;
    static constexpr Nanos frame = 2 * edge;
};

TEST(SoundWait, OnlyWhatIsHeardLetsTheHostSleepOn) {
    struct Case {
        const char* name;
        PollKind polled;
        bool sound;
        Nanos seen;
    };
    // The last column is the time at which the polled thing itself changes. It is never for the
    // mouse and the keyboard, as no time is known for them, and 7 ms for the retrace.
    for (const Case& c : {
             Case{"the mouse", PollKind::Mouse, true, never},
             Case{"the keyboard", PollKind::Keyboard, true, never},
             Case{"the song position", PollKind::SongPosition, false, never},
             Case{"the retrace, due after the interrupt", PollKind::Retrace, true, Retraces::edge},
         }) {
        WaitRecorder host;
        Machine machine({}, host);
        Retraces display;
        machine.attach_display(display);
        // The interrupt falls due at 5 ms, before the first retrace edge at 7 ms, so it sets the
        // deadline in all four cases. The handler is empty because only its due time counts.
        machine.add_timer(5 * milliseconds, [](Nanos) {});
        // The machine may let a few polls pass before it waits. The loop ends at the first wait,
        // so no later one replaces it, and after eight polls it gives up and the assertion below
        // fails.
        for (int i = 0; i < 8 && !host.last; ++i) machine.poll(c.polled, 0, 10);
        ASSERT_TRUE(host.last) << c.name;
        EXPECT_EQ(host.last->sound, c.sound) << c.name;
        EXPECT_EQ(host.last->deadline, 5 * milliseconds) << c.name;
        // A plain wait carries no such time; the recorder has only filled in never.
        if (c.sound) {
            EXPECT_EQ(host.last->seen, c.seen) << c.name;
        }
    }
}

TEST(SoundWait, WithoutAnInterruptTheWaitIsPlain) {
    WaitRecorder host;
    Machine machine({}, host);
    for (int i = 0; i < 8 && !host.last; ++i) machine.poll(PollKind::Mouse, 0, 10);
    ASSERT_TRUE(host.last);
    EXPECT_FALSE(host.last->sound);
    // With no timer and no display attached, nothing has a due time.
    EXPECT_EQ(host.last->deadline, never);
}

} // namespace
} // namespace zq
