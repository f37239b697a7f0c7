#include "tools/command.h"

#include <array>

namespace zq::tools {

namespace {
constexpr std::array command_table = {
    Command{"implode", "[--mode binary|ascii|auto] [--dict 1024|2048|4096] [IN [OUT]]",
            "compress a file into an imploded stream (default: auto, 4096)", &run_implode},
    Command{"explode", "[IN [OUT]]", "decompress an imploded stream", &run_explode},
};
} // namespace

std::span<const Command> commands() {
    return command_table;
}

} // namespace zq::tools
