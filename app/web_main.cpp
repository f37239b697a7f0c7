// The reader in a browser page: the issue it was built with, on the emulated PC, over the page.
// The page holds the issue's archive as the program file in the reader's folder.
#include "app/run_reader.h"
#include "archive/file_names.h"
#include "host/web_host.h"
#include "platform/pc.h"

#include <exception>
#include <string>

namespace {

// Exit code of a program that failed outside its own way out.
constexpr int exit_failed = 2;

// Kept across visits: the modules the start-up unpacks and the player's saved set-up, so that a
// later visit may skip both; what save mode writes is the user's, and goes to downloads.
zq::host::WebOptions web_options() {
    zq::host::WebOptions options;
    options.kept_names = {zq::intro_module_name, zq::main_module_name, zq::player_snapshot_name};
    return options;
}

} // namespace

int main() {
    zq::host::WebHost host(web_options());
    int exit_code = exit_failed;
    try {
        zq::Pc pc(zq::MachineConfig{}, host);
        exit_code = zq::run_reader(pc, zq::compiled_issue()).exit_code;
    } catch (const std::exception& error) {
        host.error_line(std::string("ZQ#49.EXE: ") + error.what());
    }
    host.ended(exit_code);
    return exit_code;
}
