#pragma once
// The page's input: the browser's key, mouse and touch events (emscripten/html5.h) as the
// emulated PC's input events. They arrive while the program sleeps, without an emulated time;
// the pacer stamps them when it wakes, and they queue in time order from there. The host's own
// keys (Alt+Enter, Ctrl+F5) reach no program. A tap on a touch screen is a left click where the
// finger is, a long press a right click, and the pointer follows the finger.
#include "host/geometry.h"
#include "host/host.h"
#include "host/input_queue.h"

#include <bitset>
#include <vector>

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenFocusEvent;

namespace zq::host {

class WebInput {
  public:
    WebInput();
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Whether events arrived since the last stamp, and their stamping at `stamp`.
    bool arrived() const { return !arrived_.empty(); }
    void stamp(Nanos stamp);

    bool due(Nanos now) const { return queue_.due(now); }
    bool poll(Nanos now, InputEvent& event) { return queue_.poll(now, event); }

    // The browser's callbacks; true when the event was the program's (the page's default
    // action is then prevented).
    bool key(int type, const EmscriptenKeyboardEvent& key);
    bool mouse(int type, const EmscriptenMouseEvent& mouse);
    bool touch(int type, const EmscriptenTouchEvent& touch);
    void blur();
    void long_press();

  private:
    void arrive(const InputEvent& event);
    void move_pointer_to(double x, double y);
    void press(MouseButton button, bool down);

    std::vector<InputEvent> arrived_; // not stamped yet
    InputQueue queue_;
    HalfPixels pointer_{-1, -1};
    std::bitset<128> held_;      // make codes down, to let go of when the page loses the focus
    std::bitset<3> buttons_;     // by MouseButton
    std::bitset<128> swallowed_; // make codes whose press the host kept for itself
    int touch_id_ = -1;          // the finger that moves the pointer
    long long long_press_timer_ = 0;
    bool long_pressed_ = false;
};

} // namespace zq::host
