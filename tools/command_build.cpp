// zq49 build MANIFEST OUTDIR [--include DIR]... [--depfile FILE]: packs an issue.
#include "issue/builder/build_issue.h"
#include "tools/command.h"

#include <string>

namespace zq::tools {

int run_build(Arguments arguments) {
    BuildOptions options;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--include" || argument == "--depfile") {
            // Checked before the increment below, so a trailing --depfile is reported instead of
            // read past the end.
            if (!has_value) throw UsageError(std::string(argument) + " needs a value");
            // The next argument is the value whatever it looks like, even with a leading dash, and
            // the increment keeps the loop from also counting it as positional.
            const std::filesystem::path value(arguments[++i]);
            // Repeated --include folders add up in the order given, while a second --depfile
            // replaces the first.
            if (argument == "--include")
                options.include_dirs.push_back(value);
            else
                options.depfile = value;
        } else if (argument.starts_with("-")) {
            // A lone - is refused here too, as build has no standard stream.
            throw UsageError("unknown option " + std::string(argument));
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2) throw UsageError("needs a manifest and an output folder");
    options.manifest = positional[0];
    options.outdir = positional[1];
    build_issue(options); // a rejected input is an IssueError: one line, exit code 1
    return 0;
}

} // namespace zq::tools
