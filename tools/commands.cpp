/*
 * Holds the table of subcommands and answers lookups on it. The help listing walks the table
 * through commands(), and find_command() searches the same entries, so a row added here reaches
 * both. The table is constant and lives as long as the program, so the spans and pointers handed
 * out stay valid and nobody has to free them.
 */
#include "tools/command.h"

#include <algorithm>
#include <array>

namespace zq::tools {

namespace {
// The rows are listed by help in this order, and the array takes its size from them.
constexpr std::array command_table = {
    Command{"help", "[COMMAND]", "list the commands, or show one command's arguments", &run_help},
    Command{"implode",
            "[--level 1..9 | -1..-9] [--mode binary|ascii|auto] [--dict 1024|2048|4096] [IN [OUT]]",
            "compress a file into an imploded stream (default: level 6, auto, 4096)", &run_implode},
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
    Command{"web", "OUTDIR [--bundle DIR]",
            "write the web edition's site of ZQ#49.EXE in this folder: the web reader's bundle "
            "and the text edition in OUTDIR/text/",
            &run_web},
};
} // namespace

std::span<const Command> commands() {
    return command_table;
}

std::string usage_of(const Command& command) {
    std::string usage = "zq49 " + std::string(command.name);
    // Skipped when empty, so that list gives "zq49 list" without a trailing space, while export
    // gives "zq49 export OUTDIR".
    if (!command.synopsis.empty()) usage += " " + std::string(command.synopsis);
    return usage;
}

const Command* find_command(std::string_view name) {
    // The match is exact and case-sensitive; of two rows with one name the first would win.
    const auto it = std::find_if(command_table.begin(), command_table.end(),
                                 [&](const Command& c) { return c.name == name; });
    return it == command_table.end() ? nullptr : &*it;
}

} // namespace zq::tools
