#pragma once
// A host that shows nothing, plays nothing and sends no input, for programs that only need the
// emulated PC's work done: fuzz targets, benchmarks, and the tests' own hosts built on it.
#include "host/host.h"

namespace zq::host {

class NullHost : public Host {
  public:
    bool poll_input(Nanos, InputEvent&) override { return false; }
    // Time passes as asked; a wait for nothing at all would never end, so it ends at once.
    Nanos wait(Nanos now, Nanos deadline) override { return deadline == never ? now : deadline; }
    void pace(Nanos) override {}
    void input_idle(Nanos) override {}
    void present(const Frame&, Nanos) override {}
    void console(std::string_view) override {}
    void error_line(std::string_view) override {}
    void audio(std::span<const std::int16_t>, Nanos) override {}
    void pointer_moved(int, int) override {}
};

} // namespace zq::host
