/*
 * Runs one reader session to its end and turns the two exceptions it expects into fields of the
 * outcome, letting others pass to the caller. The host overload only builds a Pc that lasts for
 * the call.
 */
#include "app/run_reader.h"

#include "frame/reader.h"
#include "host/scripted_host.h"
#include "platform/pc.h"
#include "platform/program_exit.h"

#include <memory>

namespace zq {

ReaderOutcome run_reader(host::Host& host, const MachineConfig& config, const IssueData& issue) {
    Pc pc(config, host);
    return run_reader(pc, issue);
}

ReaderOutcome run_reader(Pc& pc, const IssueData& issue) {
    auto reader = std::make_unique<Reader>(pc, issue);
    ReaderOutcome outcome;
    try {
        reader->start_reader();
    } catch (const ProgramExit& exit) {
        outcome.exit_code = exit.code;
    } catch (const host::ScriptEnded&) {
        outcome.script_ended = true;
    }
    // Read after the try block, so a normal return and both caught endings report the clock and
    // video mode alike.
    outcome.ended_at = pc.now();
    outcome.final_video_mode = pc.vga().mode().number;
    return outcome;
}

} // namespace zq
