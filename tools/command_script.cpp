// zq49 script: the reader of ZQ#49.EXE in the current folder, headless on a script. The shots,
// console.txt, audio.wav and exit-code (the program's code, or "running" when the script ended
// first) go into OUTDIR; what the reader writes lands here.
#include "app/run_reader.h"
#include "host/script.h"
#include "host/scripted_host.h"
#include "issue/builder/loaded_issue.h"
#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/issue_in_folder.h"

#include <filesystem>
#include <string>

namespace zq::tools {

int run_script(Arguments arguments) {
    if (arguments.size() != 2) throw UsageError("takes a script and an output folder");
    const std::filesystem::path script_path(arguments[0]);
    const std::filesystem::path out(arguments[1]);
    host::Script script;
    MachineConfig machine;
    try {
        script = host::load_script(script_path);
        machine = host::apply_machine_lines(script, apply_machine_setting);
    } catch (const host::ScriptError& error) {
        throw ToolError(script_path.string() + ": " + error.what());
    }
    // The program file itself is the reader's to open: a missing one is its fatal error.
    const LoadedIssue issue = load_tables_in_folder();
    std::filesystem::create_directories(out);

    host::ScriptedHost host(script, out);
    host.write_as_it_comes();
    const ReaderOutcome outcome = run_reader(host, machine, issue.data());
    host.write_console_file();
    host.write_audio_file();
    // A script that ends before the program leaves it waiting: no exit code to mistake for one.
    const std::string code =
        (outcome.script_ended ? std::string("running") : std::to_string(outcome.exit_code)) + "\n";
    write_output((out / "exit-code").string(),
                 {reinterpret_cast<const std::uint8_t*>(code.data()), code.size()});
    return 0;
}

} // namespace zq::tools
