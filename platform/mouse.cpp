/*
 * Keeps the mouse driver's state: position, ranges, buttons and a cursor counter. Host events
 * change position and buttons through take(), and the program reads them with state(), which also
 * notices when it is being called in a waiting loop. Calls are charged emulated time even without
 * a driver, but then change nothing and report zeros.
 */
#include "platform/mouse.h"

#include "platform/detail/costs.h"

#include <utility>

namespace zq {

namespace {
constexpr int default_x_max = 639;
constexpr int default_y_max = 199;
} // namespace

Mouse::Mouse(Machine& machine) : machine_(machine) {}

MouseReset Mouse::reset() {
    machine_.work(costs::mouse_call);
    if (!present()) return {0x0000, 0};
    // Ranges go back to the defaults and the position to their middle, 320 and 100. The buttons
    // stay, since they follow the host's events.
    x_range_ = {0, default_x_max};
    y_range_ = {0, default_y_max};
    x_ = (default_x_max + 1) / 2;
    y_ = (default_y_max + 1) / 2;
    cursor_level_ = -1;
    machine_.host().pointer_moved(x_, y_);
    return {0xFFFF, 2};
}

void Mouse::show_cursor() {
    machine_.work(costs::mouse_call);
    // The counter stops at 0, so extra shows do not add up, while hides do: two hides from 0 need
    // two shows.
    if (present() && cursor_level_ < 0) ++cursor_level_;
}

void Mouse::hide_cursor() {
    machine_.work(costs::mouse_call);
    if (present()) --cursor_level_;
}

// Packs buttons, x and y into separate 16-bit fields. This relies on the ranges' limits being
// 16-bit unsigned values, which keeps clamped positions from being negative or spilling over.
std::uint64_t Mouse::fingerprint() const {
    return static_cast<std::uint64_t>(buttons_) | static_cast<std::uint64_t>(x_) << 16 |
           static_cast<std::uint64_t>(y_) << 32;
}

MouseState Mouse::state() {
    if (!present()) {
        machine_.work(costs::mouse_call);
        return {};
    }
    MouseState now{buttons_, static_cast<std::uint16_t>(x_), static_cast<std::uint16_t>(y_)};
    std::uint64_t seen = fingerprint();
    machine_.poll(PollKind::Mouse, seen, costs::mouse_call);
    // The same reading twice in a row means that the program is waiting, so the machine may idle
    // before the state is taken afresh.
    if (seen == last_read_) {
        machine_.input_idle();
        // What the user did while the program was busy elsewhere counts at this read: a button
        // let go during a long decode is up now.
        now = {buttons_, static_cast<std::uint16_t>(x_), static_cast<std::uint16_t>(y_)};
        seen = fingerprint();
    }
    last_read_ = seen;
    return now;
}

void Mouse::set_position(std::uint16_t x, std::uint16_t y) {
    machine_.work(costs::mouse_call);
    if (!present()) return;
    // The driver takes CX and DX as signed numbers: 2 × 0 − 1 is -1, clamped to the range's start.
    x_ = x_range_.clamp(static_cast<std::int16_t>(x));
    y_ = y_range_.clamp(static_cast<std::int16_t>(y));
    machine_.host().pointer_moved(x_, y_);
}

void Mouse::set_horizontal_range(std::uint16_t min, std::uint16_t max) {
    machine_.work(costs::mouse_call);
    if (!present()) return;
    // Range::clamp() needs min <= max, so reversed limits are put in order first.
    if (min > max) std::swap(min, max);
    x_range_ = {min, max};
    clamp_position();
}

void Mouse::set_vertical_range(std::uint16_t min, std::uint16_t max) {
    machine_.work(costs::mouse_call);
    if (!present()) return;
    if (min > max) std::swap(min, max);
    y_range_ = {min, max};
    clamp_position();
}

void Mouse::clamp_position() {
    x_ = x_range_.clamp(x_);
    y_ = y_range_.clamp(y_);
}

void Mouse::take(const host::InputEvent& event) {
    using Kind = host::InputEvent::Kind;
    if (event.kind == Kind::PointerMove) {
        x_ = x_range_.clamp(event.x2);
        y_ = y_range_.clamp(event.y2);
    } else if (event.kind == Kind::Button) {
        // The button's number is its bit: number 1 gives mask 2.
        const auto bit = static_cast<std::uint16_t>(1u << static_cast<unsigned>(event.button));
        buttons_ = event.down ? (buttons_ | bit) : (buttons_ & ~bit);
    }
}

} // namespace zq
