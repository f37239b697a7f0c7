#pragma once
// One run of the reader on a PC of its own, to the end: how it ended. For the hosts that run the
// reader inside another program (the script runner, the tests); the window's main has its own.
#include "archive/issue_data.h"
#include "host/host.h"
#include "platform/machine_config.h"

#include <cstdint>

namespace zq {

class Pc;

struct ReaderOutcome {
    std::uint8_t exit_code = 0;
    bool script_ended = false; // the host ran out of input before the program ended
    host::Nanos ended_at = 0;
    std::uint16_t final_video_mode = 0; // as set, whether or not a frame showed it
};

ReaderOutcome run_reader(host::Host& host, const MachineConfig& config, const IssueData& issue);
// On a PC of the caller's, which stays to be looked at during the run (from the host's calls)
// and after it.
ReaderOutcome run_reader(Pc& pc, const IssueData& issue);

} // namespace zq
