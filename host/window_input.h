#pragma once
// The window's input: SDL's keyboard, mouse and window events as the emulated PC's input events,
// queued in time order under the emulated time at which they arrived. The host's own keys
// (Alt+Enter, Ctrl+F5) and the window's redraws are dealt with here and reach no program.
#include "host/geometry.h"
#include "host/host.h"
#include "host/input_queue.h"
#include "host/window_render.h"

#include <SDL.h>

#include <bitset>
#include <optional>

namespace zq::host {

class WindowInput {
  public:
    // With auto_click_at, a left click at the centre of the screen is planned for that time.
    WindowInput(WindowScreen& screen, Nanos auto_click_at);

    // Takes in every event SDL has waiting.
    void gather(Nanos stamp);
    // Takes in one event; true when it queued input for the program.
    bool take(const SDL_Event& event, Nanos stamp);

    // Whether input is due at `now`, and when the first queued input is (never: none is).
    bool due(Nanos now) const { return queue_.due(now); }
    Nanos next_at() const { return queue_.next_at(); }
    // The next input due at `now`, once the release gate lets it through.
    bool poll(Nanos now, InputEvent& event) { return queue_.poll(now, event); }

    // The mouse driver moved its pointer: the host cursor follows while it is over the window.
    void pointer_moved(int x2, int y2);

  private:
    void take_key(const SDL_KeyboardEvent& key, Nanos stamp);
    void move_pointer_to(Point window_point, Nanos stamp);
    void put_cursor_back();
    void push(Nanos at, const InputEvent& event) { queue_.push(at, event); }

    WindowScreen& screen_;
    InputQueue queue_;
    HalfPixels pointer_{-1, -1};
    std::optional<Point> warped_to_;
    std::bitset<128> swallowed_; // make codes whose press the host kept for itself
};

} // namespace zq::host
