#pragma once
// The issue of the program file in the current folder: ZQ#49.EXE and its issue.json.
#include "archive/file_names.h"
#include "issue/builder/loaded_issue.h"
#include "issue/builder/program_file.h"

namespace zq::tools {

inline constexpr const char* program_tables_name = "issue.json";

// The tables of the issue.json in the current folder; a ToolError that says where they belong
// when there is none.
LoadedIssue load_tables_in_folder();

struct IssueInFolder {
    LoadedIssue tables = load_tables_in_folder();
    ProgramFile program{program_file_name, tables.data()};
};

} // namespace zq::tools
