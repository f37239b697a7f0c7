/*
 * Runs the demo on a newly built PC and turns the exception that ends it, a program exit or an
 * exhausted script, into an Outcome that keeps the times noted before the throw.
 */
#include "demo_run.h"

#include "data/fonts.h"
#include "host/scripted_host.h"
#include "platform/pc.h"
#include "platform/program_exit.h"

namespace zq::demo {

Outcome run_on(host::Host& host, const MachineConfig& config) {
    Pc pc(config, host, text_mode_font);
    Outcome outcome;
    try {
        run({pc.machine(), pc.vga(), pc.video_bios(), pc.mouse(), pc.dos()}, outcome.timings);
    } catch (const ProgramExit& exit) {
        outcome.exit_code = exit.code;
    } catch (const host::ScriptEnded&) {
        outcome.script_ended = true;
    }
    outcome.ended_at = pc.machine().now();
    return outcome;
}

} // namespace zq::demo
