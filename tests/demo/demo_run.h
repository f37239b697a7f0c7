#pragma once
// Builds a PC on a host and runs the demo on it to the end.
#include "demo.h"

#include "host/host.h"
#include "platform/machine_config.h"

namespace zq::demo {

struct Outcome {
    int exit_code = 0;
    bool script_ended = false; // the script ran out before the program ended
    Timings timings;
    Nanos ended_at = 0;
};

Outcome run_on(host::Host& host, const MachineConfig& config);

} // namespace zq::demo
