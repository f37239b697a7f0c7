#include "host/web_host.h"

#include "host/web_audio.h"
#include "host/web_files.h"
#include "host/web_input.h"
#include "host/web_pace.h"
#include "host/web_page.h"
#include "host/web_screen.h"

namespace zq::host {

struct WebHost::Parts {
    explicit Parts(WebOptions& options)
        : files(options.folder, std::move(options.kept_folder), std::move(options.kept_names)),
          pace_side(input, audio), pacer(pace_side, WebPaceSide::turn_grain) {}

    WebFiles files; // first: the kept files are in place before anything else starts
    WebInput input;
    WebAudio audio;
    WebScreen screen;
    WebPaceSide pace_side;
    RealTimePacer pacer;
};

WebHost::WebHost(WebOptions options) : parts_(std::make_unique<Parts>(options)) {
    zq49_started();
}

WebHost::~WebHost() = default;

RealTimePacer& WebHost::pacer() {
    return parts_->pacer;
}

void WebHost::input_idle(Nanos now) {
    zq49_idle();
    RealTimeHost::input_idle(now);
}

void WebHost::present(const Frame& frame, Nanos now) {
    // Shown at its own time, not early while the emulated clock runs ahead.
    pace(now);
    parts_->screen.show(frame);
}

void WebHost::console(std::string_view utf8) {
    zq49_console(utf8.data(), utf8.size());
}

void WebHost::error_line(std::string_view utf8) {
    zq49_error(utf8.data(), utf8.size());
}

void WebHost::audio(std::span<const std::int16_t> stereo, Nanos now) {
    parts_->audio.play(stereo, now);
}

// The drawn pointer is the only one: the page hides the browser's over the screen.
void WebHost::pointer_moved(int, int) {}

void WebHost::file_finished(std::string_view name) {
    parts_->files.finished(name);
}

void WebHost::ended(int exit_code) {
    zq49_ended(exit_code);
}

} // namespace zq::host
