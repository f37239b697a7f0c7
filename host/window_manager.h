#pragma once
// Whether a window manager looks after the window. Full screen is the manager's to grant: on an X
// display without one (a bare Xvfb, a kiosk) SDL's request goes unanswered while SDL takes the
// window to be as large as the screen, and the picture comes out cropped.
#include <SDL.h>

namespace zq::host {

// True but on an X display whose root window names no EWMH window manager.
bool window_manager_present(SDL_Window* window);

} // namespace zq::host
