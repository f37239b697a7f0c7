// zq49 help: every command on a line of its own, or one command's arguments.
#include "tools/command.h"

#include <algorithm>
#include <cstdio>

namespace zq::tools {

namespace {

void print_command_usage(const Command& command) {
    // A string_view need not end in a null, so the summary is printed with its size as precision.
    // The usage string is a temporary that lives until printf returns.
    std::printf("usage: %s\n  %.*s\n", usage_of(command).c_str(),
                static_cast<int>(command.summary.size()), command.summary.data());
}

} // namespace

void print_command_list(std::FILE* to) {
    std::size_t width = 0;
    // A first pass finds the longest name, so that the summaries line up: implode sets the width
    // to 7, and help is padded with three spaces.
    for (const Command& command : commands()) width = std::max(width, command.name.size());
    std::fputs("usage: zq49 COMMAND [ARGUMENTS]\n\ncommands:\n", to);
    for (const Command& command : commands())
        std::fprintf(to, "  %-*.*s  %.*s\n", static_cast<int>(width),
                     static_cast<int>(command.name.size()), command.name.data(),
                     static_cast<int>(command.summary.size()), command.summary.data());
    std::fputs("\nzq49 help COMMAND shows a command's arguments. A file argument of - (or none)\n"
               "means standard input or output.\n",
               to);
}

int run_help(Arguments arguments) {
    if (arguments.size() > 1) throw UsageError("takes one command at most");
    // Help that was asked for goes to standard output and succeeds.
    if (arguments.empty()) {
        print_command_list(stdout);
        return 0;
    }
    const Command* command = find_command(arguments.front());
    // An unknown name counts as wrong usage, so it ends with exit code 2.
    if (!command) throw UsageError("no command '" + std::string(arguments.front()) + "'");
    print_command_usage(*command);
    return 0;
}

} // namespace zq::tools
