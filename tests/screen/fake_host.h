#pragma once
// A host for the screen and extended-memory tests: virtual time, queued input, and a record of
// the console text and the frames presented. A program that waits for input nobody will send
// fails the test instead of hanging.
#include "host/host.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zq::test {

struct StarvedForInput : std::runtime_error {
    StarvedForInput() : std::runtime_error("the program waits for input that never comes") {}
};

class FakeHost final : public host::Host {
  public:
    using Nanos = host::Nanos;
    using Event = host::InputEvent;

    void queue(Nanos at, const Event& event) { events_.push_back({at, event}); }
    // A key pressed and released at `at`.
    void key(Nanos at, std::uint8_t scan, std::uint8_t ascii) {
        for (const bool down : {true, false}) {
            Event e;
            e.kind = Event::Kind::Key;
            e.scan = scan;
            e.ascii = ascii;
            e.down = down;
            queue(at, e);
        }
    }
    void button(Nanos at, host::MouseButton b, bool down) {
        Event e;
        e.kind = Event::Kind::Button;
        e.button = b;
        e.down = down;
        queue(at, e);
    }

    bool poll_input(Nanos now, Event& event) override {
        if (events_.empty() || events_.front().first > now) return false;
        event = events_.front().second;
        events_.pop_front();
        return true;
    }
    Nanos wait(Nanos now, Nanos deadline) override {
        const Nanos next = events_.empty() ? host::never : std::max(events_.front().first, now);
        if (next == host::never && deadline == host::never) throw StarvedForInput();
        return std::min(next, deadline);
    }
    void pace(Nanos) override {}
    void input_idle(Nanos) override {}
    void present(const host::Frame& frame, Nanos) override {
        ++presents;
        last_frame = frame;
    }
    void console(std::string_view utf8) override { console_text += utf8; }
    void audio(std::span<const std::int16_t>, Nanos) override {}
    void pointer_moved(int, int) override {}

    std::string console_text;
    host::Frame last_frame;
    int presents = 0;

  private:
    std::deque<std::pair<Nanos, Event>> events_;
};

} // namespace zq::test
