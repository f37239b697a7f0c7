#include "host/web_input.h"

#include "host/dom_keys.h"
#include "host/input_events.h"
#include "host/web_page.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace zq::host {

namespace {

constexpr const char* screen_canvas = "#zq49-screen";
constexpr std::uint8_t enter_scan = 0x1C;
constexpr std::uint8_t f5_scan = 0x3F;
// How long a finger stays down to make a right click.
constexpr double long_press_ms = 500;

constexpr std::array<MouseButton, 3> dom_buttons{MouseButton::Left, MouseButton::Middle,
                                                 MouseButton::Right};

WebInput& self(void* user_data) {
    return *static_cast<WebInput*>(user_data);
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* key, void* user_data) {
    return self(user_data).key(type, *key);
}
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* mouse, void* user_data) {
    return self(user_data).mouse(type, *mouse);
}
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* touch, void* user_data) {
    return self(user_data).touch(type, *touch);
}
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* user_data) {
    self(user_data).blur();
    return false;
}
void on_long_press(void* user_data) {
    self(user_data).long_press();
}

// A point in the screen canvas's CSS pixels as half pixels of the logical screen, clamped to it.
HalfPixels half_pixels_at(double x, double y) {
    double width = 0, height = 0;
    emscripten_get_element_css_size(screen_canvas, &width, &height);
    const auto scale = [](double at, double extent, int cells) {
        if (extent <= 0) return 0;
        const double cell = std::floor(at * cells / extent);
        return static_cast<int>(std::fmax(0, std::fmin(cell, cells - 1)));
    };
    return {scale(x, width, half_pixel_width), scale(y, height, half_pixel_height)};
}

} // namespace

// Keys on the whole window, so that they work wherever the page has the focus; the mouse's moves
// and presses over the screen, as a window sees them, but a release anywhere, so that a drag
// that left the screen ends.
WebInput::WebInput() {
    const auto window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, on_key);
    emscripten_set_keyup_callback(window, this, true, on_key);
    emscripten_set_blur_callback(window, this, true, on_blur);
    emscripten_set_mousedown_callback(screen_canvas, this, true, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_mouse);
    emscripten_set_mousemove_callback(screen_canvas, this, true, on_mouse);
    emscripten_set_touchstart_callback(screen_canvas, this, true, on_touch);
    emscripten_set_touchmove_callback(screen_canvas, this, true, on_touch);
    emscripten_set_touchend_callback(screen_canvas, this, true, on_touch);
    emscripten_set_touchcancel_callback(screen_canvas, this, true, on_touch);
}

WebInput::~WebInput() {
    emscripten_html5_remove_all_event_listeners();
    if (long_press_timer_) emscripten_clear_timeout(long_press_timer_);
}

void WebInput::arrive(const InputEvent& event) {
    arrived_.push_back(event);
    zq49_wake();
}

void WebInput::stamp(Nanos stamp) {
    for (const InputEvent& event : arrived_) queue_.push(stamp, event);
    arrived_.clear();
}

bool WebInput::key(int type, const EmscriptenKeyboardEvent& key) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::string_view code = key.code;
    const std::uint8_t scan = set1_scan_for_code(code);
    if (scan == 0) return false;
    if (down && key.altKey && scan == enter_scan) {
        if (!key.repeat) zq49_toggle_full_screen();
        swallowed_.set(scan);
        return true;
    }
    if (down && key.ctrlKey && scan == f5_scan) {
        if (!key.repeat) zq49_save_capture();
        swallowed_.set(scan);
        return true;
    }
    if (!down && swallowed_.test(scan)) {
        swallowed_.reset(scan);
        return true;
    }
    held_.set(scan, down);
    const DomKeyPress press{.code = code,
                            .key = key.key,
                            .shift = key.shiftKey != 0,
                            .ctrl = key.ctrlKey != 0,
                            .alt = key.altKey != 0};
    arrive(key_event(scan, down ? press_character(press, scan) : 0, down));
    // The browser's own keys stay its own: its menus, its developer tools, its full screen.
    return !(key.metaKey || code == "F11" || code == "F12");
}

bool WebInput::mouse(int type, const EmscriptenMouseEvent& mouse) {
    // The release's place is the document's; the pointer stays where it left the screen.
    if (type != EMSCRIPTEN_EVENT_MOUSEUP) move_pointer_to(mouse.targetX, mouse.targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    if (mouse.button < 0 || mouse.button >= static_cast<int>(dom_buttons.size())) return false;
    const MouseButton button = dom_buttons[static_cast<std::size_t>(mouse.button)];
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A release with no press of ours behind it (a click elsewhere on the page) is not ours.
    if (!down && !buttons_.test(static_cast<std::size_t>(button))) return false;
    press(button, down);
    return true;
}

void WebInput::press(MouseButton button, bool down) {
    buttons_.set(static_cast<std::size_t>(button), down);
    arrive(button_event(button, down, pointer_));
}

void WebInput::move_pointer_to(double x, double y) {
    const HalfPixels at = half_pixels_at(x, y);
    if (at == pointer_) return;
    pointer_ = at;
    arrive(pointer_move_event(at));
}

// The first finger down moves the pointer; lifted soon it is a left click, held on it becomes
// a right button held until the finger lifts.
bool WebInput::touch(int type, const EmscriptenTouchEvent& touch) {
    const EmscriptenTouchPoint* finger = nullptr;
    for (int i = 0; i < touch.numTouches; ++i) {
        const EmscriptenTouchPoint& point = touch.touches[i];
        if (!point.isChanged) continue;
        if (touch_id_ < 0 && type == EMSCRIPTEN_EVENT_TOUCHSTART) touch_id_ = point.identifier;
        if (point.identifier == touch_id_) finger = &point;
    }
    if (!finger) return true;
    move_pointer_to(finger->targetX, finger->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        long_pressed_ = false;
        long_press_timer_ = emscripten_set_timeout(on_long_press, long_press_ms, this);
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        if (long_pressed_) {
            press(MouseButton::Right, false);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            press(MouseButton::Left, true);
            press(MouseButton::Left, false);
        }
        if (long_press_timer_) emscripten_clear_timeout(long_press_timer_);
        long_press_timer_ = 0;
        touch_id_ = -1;
        break;
    default:
        break;
    }
    return true;
}

void WebInput::long_press() {
    long_press_timer_ = 0;
    if (touch_id_ < 0) return;
    long_pressed_ = true;
    press(MouseButton::Right, true);
}

// A key or button held while the page lost the focus is never seen to rise: it rises here.
void WebInput::blur() {
    for (std::size_t scan = 0; scan < held_.size(); ++scan) {
        if (held_.test(scan)) arrive(key_event(static_cast<std::uint8_t>(scan), 0, false));
    }
    held_.reset();
    for (std::size_t b = 0; b < buttons_.size(); ++b)
        if (buttons_.test(b)) press(static_cast<MouseButton>(b), false);
}

} // namespace zq::host
