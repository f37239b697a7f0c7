#include "tools/issue_in_folder.h"

#include "tools/command.h"

#include <filesystem>
#include <string>

namespace zq::tools {

// A folder with the program file alone is a likely mistake: the tables are not inside it.
LoadedIssue load_tables_in_folder() {
    std::error_code ec;
    if (std::filesystem::exists(program_tables_name, ec))
        return load_issue_json(program_tables_name);
    const std::string where = " (build/issue/ holds both for the issue built here)";
    if (!std::filesystem::exists(program_file_name, ec))
        throw ToolError(std::string("there is no ") + program_file_name + " and no " +
                        program_tables_name +
                        " in this folder: run the tool in the program's folder" + where);
    throw ToolError(std::string("there is no ") + program_tables_name +
                    " in this folder: the issue's tables live in " + program_tables_name +
                    " beside the program " + program_file_name + where);
}

} // namespace zq::tools
