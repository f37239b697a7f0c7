#pragma once
// The host for a browser page: the page's canvas, its keyboard, mouse and touch, Web Audio, and
// the browser's storage and downloads for the files the program writes. Emulated time follows
// the page's clock; the program's blocking loop runs on the page's one thread and sleeps
// (Asyncify) whenever it waits, so the page stays alive.
//
// Alt+Enter toggles full screen; Ctrl+F5 saves the picture on show as a PNG download. Files the
// program finishes are offered as downloads, but for the kept ones, which stay in the browser's
// storage from one visit to the next.
//
// Builds only for the browser (emscripten); the page (host/web/) holds its other half.
#include "host/real_time_host.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq::host {

struct WebOptions {
    // The program's current directory: its program file and what it writes.
    std::string folder = "/zq49";
    // Where the browser keeps files across visits.
    std::string kept_folder = "/zq49-kept";
    // The files kept across visits rather than offered as downloads.
    std::vector<std::string> kept_names;
};

class WebHost final : public RealTimeHost {
  public:
    // Enters the folder and copies the kept files of an earlier visit into it.
    explicit WebHost(WebOptions options);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void input_idle(Nanos now) override;
    void present(const Frame& frame, Nanos now) override;
    void console(std::string_view utf8) override;
    void error_line(std::string_view utf8) override;
    void audio(std::span<const std::int16_t> stereo, Nanos now) override;
    void pointer_moved(int x2, int y2) override;
    void file_finished(std::string_view name) override;

    // The reader has ended with this code: the page says so and offers a new start.
    void ended(int exit_code);

  private:
    RealTimePacer& pacer() override;

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace zq::host
