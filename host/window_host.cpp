#include "host/window_host.h"

#include "host/geometry.h"
#include "host/pace_clock.h"
#include "host/release_gate.h"
#include "host/sdl_keys.h"
#include "host/window_audio.h"
#include "host/window_render.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <thread>

namespace zq::host {

namespace {

// Emulated time may run ahead of the real clock by this much before the host sleeps.
constexpr Nanos pace_slack = milliseconds;
// Events are gathered at this real-time grain while the program computes.
constexpr Nanos gather_grain = 4 * milliseconds;
constexpr Nanos auto_click_hold = 100 * milliseconds;

Nanos real_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Stamped {
    Nanos at;
    InputEvent event;
};

std::optional<MouseButton> mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

struct WindowHost::Impl {
    explicit Impl(const WindowOptions& options);

    void gather(Nanos stamp);
    void gather_now_and_then(Nanos stamp);
    void handle(const SDL_Event& event, Nanos stamp);
    void handle_key(const SDL_KeyboardEvent& key, Nanos stamp);
    void push(Nanos at, const InputEvent& event);
    void move_pointer_to(Point window_point, Nanos stamp);
    void sleep_until_real(Nanos real_target, Nanos stamp);

    WindowScreen screen; // first: it starts SDL and ends it
    PaceClock clock;
    Nanos last_gather = 0;
    std::deque<Stamped> queue; // in time order
    HalfPixels pointer{-1, -1};
    std::optional<Point> warped_to;
    std::bitset<128> swallowed; // make codes whose press the host kept for itself
    ReleaseGate release_gate{ReleaseGate::Holds::KeysAndButtons};

    std::optional<WindowAudio> audio; // last: it closes before the screen ends SDL
};

WindowHost::Impl::Impl(const WindowOptions& options)
    : screen(options.title, options.capture_folder) {
    if (options.auto_click_at != never) {
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.x2 = half_pixel_width / 2;
        move.y2 = half_pixel_height / 2;
        push(options.auto_click_at, move);
        InputEvent press;
        press.kind = InputEvent::Kind::Button;
        press.down = true;
        push(options.auto_click_at, press);
        press.down = false;
        push(options.auto_click_at + auto_click_hold, press);
    }
}

void WindowHost::Impl::push(Nanos at, const InputEvent& event) {
    // Stamps only grow, except for the test's click, planned ahead: keep the queue in order.
    auto it = queue.end();
    while (it != queue.begin() && std::prev(it)->at > at) --it;
    queue.insert(it, {at, event});
}

void WindowHost::Impl::gather(Nanos stamp) {
    last_gather = real_now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, stamp);
}

void WindowHost::Impl::gather_now_and_then(Nanos stamp) {
    if (real_now() - last_gather >= gather_grain) gather(stamp);
}

void WindowHost::Impl::move_pointer_to(Point window_point, Nanos stamp) {
    const HalfPixels at = to_half_pixels(screen.area(), window_point);
    if (at == pointer) return;
    pointer = at;
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x2 = at.x2;
    move.y2 = at.y2;
    push(stamp, move);
}

void WindowHost::Impl::handle(const SDL_Event& event, Nanos stamp) {
    switch (event.type) {
    case SDL_QUIT: {
        InputEvent close;
        close.kind = InputEvent::Kind::Close;
        push(stamp, close);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            push(stamp, close);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            screen.redraw();
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        screen.redraw();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handle_key(event.key, stamp);
        break;
    case SDL_MOUSEMOTION: {
        const Point at{event.motion.x, event.motion.y};
        // The motion that our own warp caused: the driver already knows the position.
        if (warped_to && *warped_to == at) {
            warped_to.reset();
            break;
        }
        warped_to.reset();
        move_pointer_to(at, stamp);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = mouse_button(event.button.button);
        if (!button) break;
        move_pointer_to({event.button.x, event.button.y}, stamp);
        InputEvent press;
        press.kind = InputEvent::Kind::Button;
        press.down = event.type == SDL_MOUSEBUTTONDOWN;
        press.button = *button;
        press.x2 = pointer.x2;
        press.y2 = pointer.y2;
        push(stamp, press);
        break;
    }
    default:
        break;
    }
}

void WindowHost::Impl::handle_key(const SDL_KeyboardEvent& key, Nanos stamp) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    const auto mods = static_cast<SDL_Keymod>(key.keysym.mod);
    const std::uint8_t scan = set1_scan(code);
    if (down && (mods & KMOD_ALT) &&
        (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
        if (!key.repeat) screen.toggle_full_screen();
        swallowed.set(scan);
        return;
    }
    if (down && (mods & KMOD_CTRL) && code == SDL_SCANCODE_F5) {
        if (!key.repeat) screen.save_capture();
        swallowed.set(scan);
        return;
    }
    if (scan == 0) return;
    if (!down && swallowed.test(scan)) {
        swallowed.reset(scan);
        return;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.down = down;
    event.scan = scan;
    event.ascii = down ? press_character(code, scan, mods) : 0;
    push(stamp, event);
}

// Sleeps until a real time, gathering the input that arrives meanwhile.
void WindowHost::Impl::sleep_until_real(Nanos real_target, Nanos stamp) {
    for (;;) {
        const Nanos left = real_target - real_now();
        if (left <= 0) break;
        if (left < milliseconds) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            break;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left / milliseconds)))
            handle(event, stamp);
    }
    last_gather = real_now();
}

// The sound device opens with the window: by the time music starts it is already playing, so
// the first notes are neither late nor piled up while the device gets going.
WindowHost::WindowHost(WindowOptions options) : impl_(std::make_unique<Impl>(options)) {
    impl_->audio.emplace();
}

WindowHost::~WindowHost() = default;

bool WindowHost::poll_input(Nanos now, InputEvent& event) {
    Impl& im = *impl_;
    auto& q = im.queue;
    if (q.empty() || q.front().at > now) im.gather(now);
    if (q.empty() || q.front().at > now) return false;
    const InputEvent& next = q.front().event;
    if (!im.release_gate.admit(next, now)) return false;
    event = next;
    q.pop_front();
    return true;
}

Nanos WindowHost::wait(Nanos now, Nanos deadline) {
    Impl& im = *impl_;
    im.gather(now);
    im.clock.follow(now, real_now());
    for (;;) {
        if (!im.queue.empty() && im.queue.front().at <= now) return now;
        // A planned event (the test's click) is due before the deadline: wait for it instead.
        const Nanos until = im.queue.empty() ? deadline : std::min(deadline, im.queue.front().at);
        Nanos timeout_ms = -1;
        if (until != never) {
            const Nanos left = im.clock.real_for(until) - real_now();
            if (left < milliseconds) {
                if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
                im.last_gather = real_now();
                return until;
            }
            timeout_ms = left / milliseconds;
        }
        SDL_Event event;
        const int got = timeout_ms < 0 ? SDL_WaitEvent(&event)
                                       : SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms));
        if (!got) continue;
        // Input arrives at the emulated time that corresponds to the real time of its arrival.
        const Nanos arrived = std::clamp(im.clock.emu_for(real_now()), now, until);
        const auto queued = im.queue.size();
        im.handle(event, arrived);
        if (im.queue.size() > queued) {
            im.gather(arrived);
            return arrived;
        }
    }
}

void WindowHost::pace(Nanos now) {
    Impl& im = *impl_;
    im.gather_now_and_then(now);
    const Nanos real = real_now();
    im.clock.follow(now, real);
    if (im.clock.ahead(now, real) > pace_slack) im.sleep_until_real(im.clock.real_for(now), now);
}

void WindowHost::input_idle(Nanos now) {
    impl_->gather_now_and_then(now);
}

void WindowHost::present(const Frame& frame, Nanos now) {
    // Shown at its own time, not early while the emulated clock runs ahead.
    pace(now);
    impl_->screen.show(frame);
}

// Console text goes to standard output too, so that what the program said last is still there to
// read when the window has closed.
void WindowHost::console(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    if (utf8.find('\n') != std::string_view::npos) std::fflush(stdout);
}

void WindowHost::audio(std::span<const std::int16_t> stereo, Nanos now) {
    impl_->audio->play(stereo, now);
}

void WindowHost::pointer_moved(int x2, int y2) {
    Impl& im = *impl_;
    im.pointer = {x2, y2};
    // Only a pointer that is over the window follows the driver; elsewhere it is the user's.
    if (SDL_GetMouseFocus() != im.screen.window()) return;
    const Point at = to_output(im.screen.area(), {x2, y2});
    im.warped_to = at;
    SDL_WarpMouseInWindow(im.screen.window(), at.x, at.y);
}

} // namespace zq::host
