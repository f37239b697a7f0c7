#include "tools/command.h"

#include <array>

namespace zq::tools {

namespace {
constexpr std::array command_table = {
    Command{"implode", "[--mode binary|ascii|auto] [--dict 1024|2048|4096] [IN [OUT]]",
            "compress a file into an imploded stream (default: auto, 4096)", &run_implode},
    Command{"explode", "[IN [OUT]]", "decompress an imploded stream", &run_explode},
    Command{"build", "MANIFEST OUTDIR [--include DIR]... [--depfile FILE]",
            "check and pack an issue: archive.bin, issue_tables.cpp and issue.json in OUTDIR",
            &run_build},
    Command{"list", "", "print the menu table of ZQ#49.EXE (from its issue.json, in this folder)",
            &run_list},
    Command{"export", "OUTDIR",
            "write the items of ZQ#49.EXE in this folder: articles as UTF-8, pictures as PNG",
            &run_export},
    Command{"verify", "", "check every stream of ZQ#49.EXE in this folder against its issue.json",
            &run_verify},
    Command{"script", "SCRIPT OUTDIR",
            "run ZQ#49.EXE in this folder headless on SCRIPT: shots, console.txt, audio.wav and "
            "exit-code in OUTDIR",
            &run_script},
};
} // namespace

std::span<const Command> commands() {
    return command_table;
}

} // namespace zq::tools
