#include "host/window_host.h"

#include "host/pace_clock.h"
#include "host/window_audio.h"
#include "host/window_input.h"
#include "host/window_pace.h"
#include "host/window_render.h"

#include <cstdio>
#include <cstdlib>

namespace zq::host {

// The screen starts SDL and ends it, so it comes first. The sound device opens with the window,
// so that a missing one is reported at the start.
struct WindowHost::Parts {
    explicit Parts(const WindowOptions& options)
        : screen(options.title, options.capture_folder,
                 renderer_wish(options.renderer, std::getenv("ZQ49_RENDERER"))),
          input(screen, options.auto_click_at), pace_side(input, audio),
          pacer(pace_side, WindowPaceSide::gather_grain) {}

    WindowScreen screen;
    WindowInput input;
    WindowAudio audio;
    WindowPaceSide pace_side;
    RealTimePacer pacer; // sleeps on the sound's queue
};

WindowHost::WindowHost(WindowOptions options) : parts_(std::make_unique<Parts>(options)) {}

WindowHost::~WindowHost() = default;

RealTimePacer& WindowHost::pacer() {
    return parts_->pacer;
}

void WindowHost::present(const Frame& frame, Nanos now) {
    // Shown at its own time, not early while the emulated clock runs ahead.
    pace(now);
    // The sound mixed so far plays while the frame is drawn.
    parts_->audio.hand_over();
    const Nanos start = real_now();
    parts_->screen.show(frame);
    parts_->pacer.host_busy(real_now() - start);
}

// Console text goes to standard output too, so that what the program said last is still there to
// read when the window has closed. At once, a question too, though it ends no line.
void WindowHost::console(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void WindowHost::audio(std::span<const std::int16_t> stereo, Nanos now) {
    parts_->audio.play(stereo, now);
}

void WindowHost::pointer_moved(int x2, int y2) {
    parts_->input.pointer_moved(x2, y2);
}

} // namespace zq::host
