// zq49 list: the menu table of ZQ#49.EXE in the current folder, one row a line.
#include "tools/command.h"
#include "tools/issue_in_folder.h"

#include "archive/stream_item.h"
#include "issue/builder/font_text.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace zq::tools {

namespace {

// The header and the rows go through the same columns, so that they stay in line.
void print_line(const std::string& row, const std::string& kind, const std::string& offset,
                const std::string& length, const std::string& title) {
    char columns[96];
    std::snprintf(columns, sizeof columns, "%-6s %-9s %8s %8s  ", row.c_str(), kind.c_str(),
                  offset.c_str(), length.c_str());
    std::cout << columns << title << "\n";
}

} // namespace

int run_list(Arguments arguments) {
    if (!arguments.empty()) throw UsageError("takes no arguments");
    const LoadedIssue issue = load_tables_in_folder();
    print_line("row", "kind", "offset", "length", "title");
    for (std::size_t i = 0; i < issue.menu.size(); ++i) {
        const MenuEntry& e = issue.menu[i];
        std::string title = font_bytes_to_utf8(e.title);
        while (!title.empty() && title.back() == ' ') title.pop_back();
        print_line(row_label(i),
                   std::to_string(e.kind) + " " + std::string(kind_name(e.item_kind())),
                   std::to_string(e.offset()), std::to_string(e.length()), title);
    }
    return 0;
}

} // namespace zq::tools
