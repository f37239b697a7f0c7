/*
 * Translates SDL events into the emulated PC's input events and queues them under the caller's
 * stamp. Both gather and the pacer's single arrivals go through take, which passes keys to
 * take_key and mouse positions to move_pointer_to. The last position known, in half pixels, is
 * kept in pointer_, while warped_to_ and swallowed_ remember the host's own cursor warps and
 * shortcut keys, so that what follows from them does not reach the program.
 */
#include "host/window_input.h"

#include "host/input_events.h"
#include "host/sdl_keys.h"

namespace zq::host {

namespace {

constexpr Nanos auto_click_hold = 100 * milliseconds;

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

WindowInput::WindowInput(WindowScreen& screen, Nanos auto_click_at) : screen_(screen) {
    if (auto_click_at == never) return;
    const HalfPixels centre{half_pixel_width / 2, half_pixel_height / 2};
    push(auto_click_at, pointer_move_event(centre));
    push(auto_click_at, button_event(MouseButton::Left, true, centre));
    push(auto_click_at + auto_click_hold, button_event(MouseButton::Left, false, centre));
}

void WindowInput::gather(Nanos stamp) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) take(event, stamp);
}

bool WindowInput::take(const SDL_Event& event, Nanos stamp) {
    // Nothing below removes from the queue, so a larger size at the end means that this event
    // pushed something.
    const auto queued = queue_.size();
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
            screen_.redraw();
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        screen_.redraw();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        take_key(event.key, stamp);
        break;
    case SDL_MOUSEMOTION: {
        const Point at{event.motion.x, event.motion.y};
        // The motion that our own warp caused: the driver already knows the position.
        if (warped_to_ && *warped_to_ == at) {
            warped_to_.reset();
            break;
        }
        // Any other motion ends the wait for the warp's own, so that a later move by the user to
        // that same point still counts.
        warped_to_.reset();
        move_pointer_to(at, stamp);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = mouse_button(event.button.button);
        if (!button) break;
        // The move goes first, so that the program's pointer is already where the button event
        // says it was pressed or released.
        move_pointer_to({event.button.x, event.button.y}, stamp);
        push(stamp, button_event(*button, event.type == SDL_MOUSEBUTTONDOWN, pointer_));
        break;
    }
    default:
        break;
    }
    return queue_.size() > queued;
}

void WindowInput::take_key(const SDL_KeyboardEvent& key, Nanos stamp) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    const auto mods = static_cast<SDL_Keymod>(key.keysym.mod);
    const std::uint8_t scan = set1_scan(code);
    if (down && (mods & KMOD_ALT) &&
        (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
        if (!key.repeat) {
            screen_.toggle_full_screen();
            put_cursor_back();
        }
        // The release may come after Alt is up, when its modifiers no longer tell it apart, so the
        // make code is marked for its release to be dropped.
        swallowed_.set(scan);
        return;
    }
    if (down && (mods & KMOD_CTRL) && code == SDL_SCANCODE_F5) {
        if (!key.repeat) screen_.save_capture();
        swallowed_.set(scan);
        return;
    }
    if (scan == 0) return;
    if (!down && swallowed_.test(scan)) {
        swallowed_.reset(scan);
        return;
    }
    push(stamp, key_event(scan, down ? press_character(code, scan, mods) : 0, down));
}

void WindowInput::move_pointer_to(Point window_point, Nanos stamp) {
    const HalfPixels at = to_half_pixels(screen_.area(), window_point);
    // On an enlarged picture several window points can fall on one half pixel; only a changed
    // position is queued.
    if (at == pointer_) return;
    pointer_ = at;
    push(stamp, pointer_move_event(at));
}

// The window moved and changed size under the cursor: what SDL saw of the cursor meanwhile was
// none of the user's doing (it may even have left the window), so it is dropped, and the cursor
// goes back over the program's pointer.
void WindowInput::put_cursor_back() {
    // Pumping first brings motion still waiting in the system into SDL's queue, where the flush
    // can drop it; otherwise it would turn up afterwards.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    // Negative until a first position is known: there is nowhere to put the cursor back to.
    if (pointer_.x2 < 0) return;
    const Point at = to_output(screen_.area(), pointer_);
    warped_to_ = at;
    SDL_WarpMouseInWindow(screen_.window(), at.x, at.y);
}

void WindowInput::pointer_moved(int x2, int y2) {
    // Kept even when the cursor stays where it is, so that the next motion is compared with the
    // driver's position.
    pointer_ = {x2, y2};
    // Only a pointer that is over the window follows the driver; elsewhere it is the user's.
    if (SDL_GetMouseFocus() != screen_.window()) return;
    const Point at = to_output(screen_.area(), {x2, y2});
    warped_to_ = at;
    SDL_WarpMouseInWindow(screen_.window(), at.x, at.y);
}

} // namespace zq::host
