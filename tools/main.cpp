// zq49: the project's command-line tool. The first argument names a subcommand; the rest are its.
#include "tools/command.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace zq::tools {
namespace {

void print_usage(std::FILE* to) {
    std::fputs("usage: zq49 COMMAND [ARGUMENTS]\n\ncommands:\n", to);
    for (const Command& command : commands())
        std::fprintf(to, "  %.*s %.*s\n      %.*s\n", static_cast<int>(command.name.size()),
                     command.name.data(), static_cast<int>(command.synopsis.size()),
                     command.synopsis.data(), static_cast<int>(command.summary.size()),
                     command.summary.data());
    std::fputs("\nA file argument of - (or none) means standard input or output.\n", to);
}

int run_tool(const std::vector<std::string_view>& arguments) {
    if (arguments.empty()) {
        print_usage(stderr);
        return 2;
    }
    const std::string_view name = arguments.front();
    if (name == "help" || name == "--help" || name == "-h") {
        print_usage(stdout);
        return 0;
    }
    const auto all = commands();
    const auto command =
        std::find_if(all.begin(), all.end(), [&](const Command& c) { return c.name == name; });
    if (command == all.end()) {
        std::fprintf(stderr, "zq49: unknown command '%.*s'\n\n", static_cast<int>(name.size()),
                     name.data());
        print_usage(stderr);
        return 2;
    }
    const std::string prefix = "zq49 " + std::string(name);
    try {
        return command->run(Arguments(arguments).subspan(1));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\nusage: %s %.*s\n", prefix.c_str(), error.what(),
                     prefix.c_str(), static_cast<int>(command->synopsis.size()),
                     command->synopsis.data());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", prefix.c_str(), error.what());
        return 1;
    }
}

} // namespace
} // namespace zq::tools

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return zq::tools::run_tool(arguments);
}
