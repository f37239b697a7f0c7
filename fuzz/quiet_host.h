#pragma once
// A host for the fuzz targets: nothing arrives, nobody watches, and time passes at once.
#include "host/host.h"

namespace zq::fuzz {

class QuietHost final : public host::Host {
  public:
    bool poll_input(host::Nanos, host::InputEvent&) override { return false; }
    host::Nanos wait(host::Nanos now, host::Nanos deadline) override {
        return deadline == host::never ? now : deadline;
    }
    void pace(host::Nanos) override {}
    void input_idle(host::Nanos) override {}
    void present(const host::Frame&, host::Nanos) override {}
    void console(std::string_view) override {}
    void audio(std::span<const std::int16_t>, host::Nanos) override {}
    void pointer_moved(int, int) override {}
};

} // namespace zq::fuzz
