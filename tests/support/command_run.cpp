/*
 * Runs a command through the shell in a given folder and reads its joined output to the end before
 * collecting the exit code.
 */
#include "tests/support/command_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace zq::test {

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

CommandResult run_in(const std::filesystem::path& folder, const std::string& command) {
    const std::string line = "cd " + quoted(folder.string()) + " && " + command + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + line);
    CommandResult result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        result.output.append(buffer, n);
    // Released first, so the pointer's deleter cannot close the pipe a second time.
    const int status = pclose(pipe.release());
    // A command ended by a signal gives -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace zq::test
