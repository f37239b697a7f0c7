// zq49: the project's command-line tool. The first argument names a subcommand; the rest are its.
#include "tools/command.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace zq::tools {
namespace {

int run_tool(const std::vector<std::string_view>& arguments) {
    if (arguments.empty()) {
        print_command_list(stderr);
        return 2;
    }
    // Both help options are turned into the help command, so they take the same path through
    // find_command as any other name.
    const std::string_view name =
        arguments.front() == "--help" || arguments.front() == "-h" ? "help" : arguments.front();
    const Command* command = find_command(name);
    if (!command) {
        // A string_view need not end in a null, so its length is passed along with it.
        std::fprintf(stderr, "zq49: unknown command '%.*s'\n\n", static_cast<int>(name.size()),
                     name.data());
        print_command_list(stderr);
        return 2;
    }
    const std::string prefix = "zq49 " + std::string(name);
    try {
        // The command sees only what follows its own name. Its return value becomes the exit
        // status; a usage error gives 2 with the usage line, and any other standard exception
        // gives 1.
        return command->run(Arguments(arguments).subspan(1));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\nusage: %s\n", prefix.c_str(), error.what(),
                     usage_of(*command).c_str());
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
