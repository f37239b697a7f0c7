#pragma once
// A shell command line run in a folder, as a user would type it there: its exit code and what it
// printed.
#include <filesystem>
#include <string>

namespace zq::test {

struct CommandResult {
    int exit_code = -1;
    std::string output; // standard output and error
};

CommandResult run_in(const std::filesystem::path& folder, const std::string& command);

// A path quoted for a command line.
std::string quoted(const std::string& path);

} // namespace zq::test
