// zq49 explode [IN [OUT]]: decodes an imploded stream, a chunk at a time, so that its memory stays
// the same whatever the size of the stream.
#include "dcl/explode.h"
#include "tools/chunked_io.h"
#include "tools/command.h"
#include "tools/file_io.h"

#include <memory>
#include <string>

namespace zq::tools {

int run_explode(Arguments arguments) {
    for (const auto argument : arguments)
        if (argument.size() > 1 && argument.front() == '-')
            throw UsageError("unknown option " + std::string(argument));
    if (arguments.size() > 2) throw UsageError("too many arguments");
    ChunkedInput in(arguments.size() > 0 ? arguments[0] : standard_stream);
    ChunkedOutput out(arguments.size() > 1 ? arguments[1] : standard_stream);

    const auto work = std::make_unique<dcl::ExplodeWorkspace>();
    auto read = [&](std::span<std::uint8_t> buffer) { return in.read(buffer); };
    auto write = [&](std::span<const std::uint8_t> chunk) {
        out.write(chunk);
        return true;
    };
    const auto error = dcl::explode(read, write, *work);
    if (error != dcl::ExplodeError::None)
        throw ToolError(in.name() + ": damaged stream: " + std::string(dcl::describe(error)));
    out.finish();
    return 0;
}

} // namespace zq::tools
