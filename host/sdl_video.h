#pragma once
// SDL's video, started on a driver that shows a window. When nothing is named in SDL_VIDEODRIVER,
// SDL falls back to its invisible drivers (offscreen, dummy) where no display answers; a reader
// there would wait for keys that can never come, so that start is refused with NoDisplay.
// SDL_VIDEODRIVER=offscreen, named, still runs there (the tests do).
#include "host/no_display.h"

namespace zq::host {

class SdlVideo {
  public:
    // Throws NoDisplay, or std::runtime_error when a driver was named and would not start.
    SdlVideo();
    // Every other part of SDL that the host started ends with it.
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

} // namespace zq::host
