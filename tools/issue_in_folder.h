#pragma once
// The issue of the program file in the current folder: ZQ#49.EXE and its issue.json.
#include "archive/file_names.h"
#include "archive/stream_item.h"
#include "issue/builder/loaded_issue.h"
#include "issue/builder/program_file.h"

#include <vector>

namespace zq::tools {

inline constexpr const char* program_tables_name = "issue.json";

// The tables of the issue.json in the current folder; a ToolError that says where they belong
// when there is none.
LoadedIssue load_tables_in_folder();

struct IssueInFolder {
    LoadedIssue tables = load_tables_in_folder();
    ProgramFile program{program_file_name, tables.data()};

    // Every stream of the issue: the rows that have one in table order, then the five blobs.
    std::vector<StreamItem> streams() const;
};

// The line that reports a damaged stream, as the reader reports it when it meets it.
std::string damage_line(const std::string& damage);

} // namespace zq::tools
