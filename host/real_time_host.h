#pragma once
// A host whose emulated time follows the real clock through a RealTimePacer: its looks for input,
// waits and pacing are the pacer's, whatever the host draws and plays on.
#include "host/host.h"

namespace zq::host {

class RealTimePacer;

class RealTimeHost : public Host {
  public:
    bool poll_input(Nanos now, InputEvent& event) override;
    Nanos wait(Nanos now, Nanos deadline) override;
    Nanos wait_for_sound(Nanos now, Nanos deadline, Nanos seen) override;
    void pace(Nanos now) override;
    void input_idle(Nanos now) override;

  protected:
    virtual RealTimePacer& pacer() = 0;
};

} // namespace zq::host
