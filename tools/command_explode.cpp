// zq49 explode [IN [OUT]]: decodes an imploded stream.
#include "dcl/explode.h"
#include "tools/command.h"
#include "tools/file_io.h"

#include <string>

namespace zq::tools {

int run_explode(Arguments arguments) {
    for (const auto argument : arguments)
        if (argument.size() > 1 && argument.front() == '-')
            throw UsageError("unknown option " + std::string(argument));
    if (arguments.size() > 2) throw UsageError("too many arguments");
    const std::string_view in = arguments.size() > 0 ? arguments[0] : standard_stream;
    const std::string_view out = arguments.size() > 1 ? arguments[1] : standard_stream;

    const auto stream = read_input(in);
    const auto result = dcl::explode(stream);
    if (!result.ok())
        throw ToolError((in == standard_stream ? std::string("standard input") : std::string(in)) +
                        ": damaged stream: " + std::string(dcl::describe(result.error)));
    write_output(out, result.bytes);
    return 0;
}

} // namespace zq::tools
