/*
 * Loads the issue's tables from the current folder and lists the streams they describe. Loading
 * depends on the tables file alone; the program file is looked for only to word the error. The
 * stream list is built anew from the loaded tables on each call.
 */
#include "tools/issue_in_folder.h"

#include "tools/command.h"

#include <filesystem>
#include <string>

namespace zq::tools {

// A folder with the program file alone is a likely mistake: the tables are not inside it.
LoadedIssue load_tables_in_folder() {
    // With an error code exists() does not throw, and a failed check counts as a missing file.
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

std::vector<StreamItem> IssueInFolder::streams() const {
    const IssueData issue = tables.data();
    // Menu rows come first in menu order, without the labels, then the blobs by index.
    std::vector<StreamItem> items;
    for (std::size_t i = 0; i < issue.menu.size(); ++i)
        if (issue.menu[i].item_kind() != ItemKind::Label) items.push_back(row_stream(issue, i));
    for (std::size_t b = 0; b < issue.blobs.size(); ++b)
        items.push_back(blob_stream(issue, static_cast<BlobIndex>(b)));
    return items;
}

std::string damage_line(const std::string& damage) {
    return std::string(program_file_name) + ": " + damage + "\n";
}

} // namespace zq::tools
