#include "tools/issue_in_folder.h"

namespace zq::tools {

std::vector<StreamItem> IssueInFolder::streams() const {
    const IssueData issue = tables.data();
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
