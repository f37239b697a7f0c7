// zq49 list: the menu table of ZQ#49.EXE in the current folder, one row a line.
#include "tools/command.h"
#include "tools/issue_in_folder.h"

#include "archive/stream_item.h"
#include "issue/builder/font_text.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace zq::tools {

int run_list(Arguments arguments) {
    if (!arguments.empty()) throw UsageError("takes no arguments");
    {
        const LoadedIssue issue = load_issue_json(program_tables_name);
        char header[64];
        std::snprintf(header, sizeof header, "%-6s %-9s %8s %8s  %s\n", "row", "kind", "offset",
                      "length", "title");
        std::cout << header;
        for (std::size_t i = 0; i < issue.menu.size(); ++i) {
            const MenuEntry& e = issue.menu[i];
            std::string title = font_bytes_to_utf8(e.title);
            while (!title.empty() && title.back() == ' ') title.pop_back();
            char numbers[64];
            std::snprintf(numbers, sizeof numbers, " %u %-7s %8u %8u  ", e.kind,
                          std::string(kind_name(e.item_kind())).c_str(), e.offset(), e.length());
            std::cout << row_label(i) << numbers << title << "\n";
        }
    }
    return 0;
}

} // namespace zq::tools
