#pragma once
// A host that hands every call on to another (the scripted host, whose script drives the run)
// and keeps when each picture was shown, in which mode and colours.
#include "host/host.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::test {

// A picture as the display showed it from `at` on, without its pixels.
struct Presented {
    host::Nanos at = 0;
    int video_mode = 0;
    bool blank = false;
    std::array<std::uint8_t, 768> colours{};
};

class WatchingHost : public host::Host {
  public:
    using Nanos = host::Nanos;

    explicit WatchingHost(host::Host& inner) : inner_(inner) {}

    bool poll_input(Nanos now, host::InputEvent& event) override {
        return inner_.poll_input(now, event);
    }
    Nanos wait(Nanos now, Nanos deadline) override { return inner_.wait(now, deadline); }
    void pace(Nanos now) override { inner_.pace(now); }
    void input_idle(Nanos now) override { inner_.input_idle(now); }
    void present(const host::Frame& frame, Nanos now) override {
        presented.push_back({now, frame.video_mode, frame.blank, frame.colours});
        inner_.present(frame, now);
    }
    void console(std::string_view utf8) override { inner_.console(utf8); }
    void error_line(std::string_view utf8) override { inner_.error_line(utf8); }
    void audio(std::span<const std::int16_t> stereo, Nanos now) override {
        inner_.audio(stereo, now);
    }
    void pointer_moved(int x2, int y2) override { inner_.pointer_moved(x2, y2); }

    std::vector<Presented> presented;

  private:
    host::Host& inner_;
};

} // namespace zq::test
