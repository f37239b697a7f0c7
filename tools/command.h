#pragma once
// The zq49 tool's subcommands: each lives in a file of its own and is listed in commands.cpp.
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq::tools {

using Arguments = std::span<const std::string_view>;

struct Command {
    std::string_view name;
    std::string_view synopsis; // the arguments, as the usage listing shows them
    std::string_view summary;  // one line on what it does
    int (*run)(Arguments arguments);
};

// The arguments do not fit the command: the tool shows the command's usage, exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command could not do its work: one line on standard error, exit code 1.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::span<const Command> commands();
// The command of that name; nullptr when there is none.
const Command* find_command(std::string_view name);
// "zq49 NAME SYNOPSIS", as a usage line shows it.
std::string usage_of(const Command& command);

// Every command with its summary, one a line: what `zq49 help` and `zq49` alone show.
void print_command_list(std::FILE* to);

int run_help(Arguments arguments);
int run_implode(Arguments arguments);
int run_explode(Arguments arguments);
int run_build(Arguments arguments);
int run_list(Arguments arguments);
int run_export(Arguments arguments);
int run_verify(Arguments arguments);
int run_script(Arguments arguments);
int run_web(Arguments arguments);

} // namespace zq::tools
