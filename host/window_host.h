#pragma once
// The host for people: one resizable window with a 4:3 screen, the keyboard and mouse, and the
// sound card. Emulated time follows the real clock; the program sleeps while it waits.
//
// Alt+Enter toggles full screen (without a window manager, the window covers the screen itself);
// Ctrl+F5 saves the picture on show as capture/zq49-NNNN.png.
// Closing the window asks the program to end at its next look for input.
// With ZQ49_SOUND_REPORT set, closing prints how the sound kept up (underruns, dropped backlogs).
//
// This header is free of SDL, so program code can construct the host without SDL's headers.
#include "host/no_display.h"
#include "host/real_time_host.h"
#include "host/renderer_choice.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zq::host {

struct WindowOptions {
    std::string title = "ZYNOQUARTEL #49";
    // Where Ctrl+F5 saves pictures (made when the first is saved).
    std::filesystem::path capture_folder = "capture";
    // For tests without a user: a left click at the centre of the screen at this emulated time.
    Nanos auto_click_at = never;
    // The renderer the command line asked for; without one, ZQ49_RENDERER's or Auto.
    std::optional<RendererWish> renderer;
};

class WindowHost final : public RealTimeHost {
  public:
    // Opens the window; throws NoDisplay when there is no display to open it on (SDL found only
    // an invisible driver that nobody asked for), std::runtime_error when the window fails or
    // ZQ49_RENDERER names no renderer.
    // Sound starts with the first audio and goes silent, with one line, without a device.
    explicit WindowHost(WindowOptions options = {});
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void present(const Frame& frame, Nanos now) override;
    void console(std::string_view utf8) override;
    void audio(std::span<const std::int16_t> stereo, Nanos now) override;
    void pointer_moved(int x2, int y2) override;

  private:
    RealTimePacer& pacer() override;

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace zq::host
