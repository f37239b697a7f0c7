#pragma once
// A folder of files written as a whole, such as the web edition's site: every file is first
// written beside its place under a temporary name, and all are renamed into place only once each is
// complete. Folders are made where missing; an existing one must be a real folder, not a link, so
// nothing lands outside the site's folder.
#include "issue/builder/file_io.h"

#include <filesystem>
#include <vector>

namespace zq::tools {

struct SiteFile {
    std::filesystem::path path; // relative to the site's folder
    Bytes bytes;
};

// Throws ToolError, having written nothing, when the folder or a folder within it is a link or not
// a folder, or a file's place is held by a folder; throws when a file cannot be written, leaving
// none of the files that were not yet in place.
void write_site_folder(const std::filesystem::path& folder, const std::vector<SiteFile>& files);

} // namespace zq::tools
