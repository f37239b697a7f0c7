#pragma once
// The tests' own hosts: time virtual as in the null host, with a record of what the machine
// showed, printed and played, and input handed over at set times.
#include "host/null_host.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::test {

struct AudioBlock {
    host::Nanos at = 0;
    std::vector<std::int16_t> stereo;
};

// Keeps what the machine handed over; sends nothing.
class RecordingHost : public host::NullHost {
  public:
    using Nanos = host::Nanos;

    void input_idle(Nanos) override { ++idle_calls; }
    void present(const host::Frame& frame, Nanos now) override {
        last_frame = frame;
        frame_times.push_back(now);
    }
    void console(std::string_view utf8) override { console_text += utf8; }
    void error_line(std::string_view utf8) override {
        error_text += utf8;
        error_text += '\n';
    }
    void audio(std::span<const std::int16_t> stereo, Nanos now) override {
        audio_blocks.push_back({now, {stereo.begin(), stereo.end()}});
    }
    void pointer_moved(int x2, int y2) override { pointer_moves.push_back({x2, y2}); }
    void file_finished(std::string_view name) override { finished_files.emplace_back(name); }

    host::Frame last_frame;
    std::vector<Nanos> frame_times;
    std::string console_text;
    std::string error_text;
    std::vector<AudioBlock> audio_blocks;
    std::vector<std::pair<int, int>> pointer_moves;
    std::vector<std::string> finished_files;
    int idle_calls = 0;
};

// The sound whose blocks start between two moments, as one stream.
inline std::vector<std::int16_t> audio_between(const std::vector<AudioBlock>& blocks,
                                               host::Nanos from, host::Nanos to) {
    std::vector<std::int16_t> out;
    for (const AudioBlock& b : blocks)
        if (b.at >= from && b.at < to) out.insert(out.end(), b.stereo.begin(), b.stereo.end());
    return out;
}

struct StarvedForInput : std::runtime_error {
    StarvedForInput() : std::runtime_error("the program waits for input that never comes") {}
};

// A recording host with input queued by the test: each event due at a set time, or a set time
// after the event before it was taken.
class InputHost : public RecordingHost {
  public:
    using Event = host::InputEvent;

    // When the program waits for input and nothing is queued: the test fails at once, or the
    // window closes as it would at the end of a user's session.
    enum class WhenStarved : std::uint8_t { Throw, Close };
    explicit InputHost(WhenStarved when_starved = WhenStarved::Throw)
        : when_starved_(when_starved) {}

    void queue(Nanos at, const Event& event) { queue_after(at, 0, event); }
    void key(Nanos at, std::uint8_t scan, std::uint8_t ascii, bool down = true) {
        queue(at, key_event(scan, ascii, down));
    }
    // A key pressed and released at `at`.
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
    // Characters typed one after another, each a little after the last was let go, as a user
    // types them (digits, Enter, Backspace and Esc with their own scan codes).
    void type(std::string_view keys) {
        for (const char c : keys) {
            const auto ascii = static_cast<std::uint8_t>(c);
            queue_after(0, typing_gap, key_event(scan_for(c), ascii, true));
            queue_after(0, 0, key_event(scan_for(c), 0, false));
        }
    }

    bool poll_input(Nanos now, Event& event) override {
        if (pending_.empty() || due(pending_.front()) > now) return false;
        event = pending_.front().event;
        pending_.pop_front();
        last_taken_ = now;
        return true;
    }
    Nanos wait(Nanos now, Nanos deadline) override {
        const Nanos next = pending_.empty() ? host::never : std::max(due(pending_.front()), now);
        if (next == host::never && deadline == host::never) {
            if (when_starved_ == WhenStarved::Throw) throw StarvedForInput();
            Event close;
            close.kind = Event::Kind::Close;
            queue(now, close);
            return now;
        }
        return std::min(next, deadline);
    }

  private:
    struct Pending {
        Nanos at;
        Nanos after_last; // how long after the event before it was taken
        Event event;
    };
    static constexpr Nanos typing_gap = 20 * host::milliseconds;

    static Event key_event(std::uint8_t scan, std::uint8_t ascii, bool down) {
        Event e;
        e.kind = Event::Kind::Key;
        e.scan = scan;
        e.ascii = ascii;
        e.down = down;
        return e;
    }
    static std::uint8_t scan_for(char c) {
        switch (c) {
        case '\r':
            return 0x1C;
        case '\b':
            return 0x0E;
        case '\x1b':
            return 0x01;
        case '0':
            return 0x0B;
        default:
            return c >= '1' && c <= '9' ? static_cast<std::uint8_t>(0x02 + (c - '1')) : 0x2D;
        }
    }
    void queue_after(Nanos at, Nanos after_last, const Event& event) {
        pending_.push_back({at, after_last, event});
    }
    Nanos due(const Pending& p) const {
        return last_taken_ < 0 ? p.at : std::max(p.at, last_taken_ + p.after_last);
    }

    WhenStarved when_starved_;
    std::deque<Pending> pending_;
    Nanos last_taken_ = -1;
};

} // namespace zq::test
