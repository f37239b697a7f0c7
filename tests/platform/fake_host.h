/*
 * Tests queue timed events up front; poll_input hands out the front one once its time has come,
 * and wait answers with the virtual time to jump to, so no real time passes. With the queue empty
 * and no deadline given, wait queues a Close event, which lets a program that would otherwise wait
 * for ever come to an end. Frames, console text and pointer moves are kept in public members for
 * the test to read, while pace and audio do nothing.
 */
#pragma once
// A host for the platform's tests: virtual time, queued input events, and a record of what the
// machine showed, printed and asked for.
#include "host/host.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zq::test {

class FakeHost final : public host::Host {
  public:
    using Nanos = host::Nanos;
    using Event = host::InputEvent;

    // Input due at `at` (queue in time order).
    void queue(Nanos at, const Event& event) { events_.push_back({at, event}); }
    void key(Nanos at, std::uint8_t scan, std::uint8_t ascii, bool down = true) {
        Event e;
        e.kind = Event::Kind::Key;
        e.scan = scan;
        e.ascii = ascii;
        e.down = down;
        queue(at, e);
    }
    void press(Nanos at, std::uint8_t scan, std::uint8_t ascii) {
        key(at, scan, ascii, true);
        key(at, scan, ascii, false);
    }
    void move(Nanos at, int x2, int y2) {
        Event e;
        e.kind = Event::Kind::PointerMove;
        e.x2 = x2;
        e.y2 = y2;
        queue(at, e);
    }
    void button(Nanos at, host::MouseButton b, bool down) {
        Event e;
        e.kind = Event::Kind::Button;
        e.button = b;
        e.down = down;
        queue(at, e);
    }

    bool poll_input(Nanos now, Event& event) override {
        // Looks at the front only, so an event queued behind a later one is held back until that
        // one has been taken.
        if (events_.empty() || events_.front().first > now) return false;
        event = events_.front().second;
        events_.pop_front();
        return true;
    }

    // Nothing more will ever happen: the script is over and the window closes.
    Nanos wait(Nanos now, Nanos deadline) override {
        ++waits;
        // An overdue event counts as due now, so it can't pull time backwards: with the front at 5
        // and now at 8, next is 8.
        const Nanos next = events_.empty() ? host::never : std::max(events_.front().first, now);
        if (next == host::never && deadline == host::never) {
            Event close;
            close.kind = Event::Kind::Close;
            queue(now, close);
            return now;
        }
        return std::min(next, deadline);
    }

    void pace(Nanos) override {}
    void input_idle(Nanos) override { ++idle_calls; }
    void present(const host::Frame& frame, Nanos now) override {
        last_frame = frame;
        frame_times.push_back(now);
    }
    void console(std::string_view utf8) override { console_text += utf8; }
    void audio(std::span<const std::int16_t>, Nanos) override {}
    void pointer_moved(int x2, int y2) override { pointer_moves.push_back({x2, y2}); }

    host::Frame last_frame;
    std::vector<Nanos> frame_times;
    std::string console_text;
    std::vector<std::pair<int, int>> pointer_moves;
    int idle_calls = 0;
    int waits = 0;

  private:
    std::deque<std::pair<Nanos, Event>> events_;
};

} // namespace zq::test
