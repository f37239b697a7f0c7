// zq49 verify: every stream of ZQ#49.EXE in the current folder against the length and CRC-32 that
// its issue.json records, one line for each damaged one and a summary.
#include "tools/command.h"
#include "tools/issue_in_folder.h"

#include <iostream>

namespace zq::tools {

int run_verify(Arguments arguments) {
    if (!arguments.empty()) throw UsageError("takes no arguments");
    const IssueInFolder in;
    const std::vector<StreamItem> items = in.streams();
    std::size_t damaged_items = 0;
    for (const StreamItem& item : items) {
        const CheckedStream stream = in.program.stream(item);
        if (!stream.damage) continue;
        std::cout << damage_line(*stream.damage);
        ++damaged_items;
    }
    const std::string count = std::to_string(items.size());
    if (damaged_items == 0) {
        std::cout << program_file_name << ": all " << count << " streams are whole\n";
        return 0;
    }
    std::cout << program_file_name << ": " << damaged_items << " of " << count
              << " streams are damaged\n";
    return 1;
}

} // namespace zq::tools
