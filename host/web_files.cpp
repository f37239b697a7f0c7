/*
 * Enters the program's folder, has the page restore the kept files there, and later sends each
 * finished file to storage or download by looking its name up in the kept list.
 */
#include "host/web_files.h"

#include "host/web_page.h"

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace zq::host {

WebFiles::WebFiles(const std::string& folder, std::string kept_folder,
                   std::vector<std::string> kept_names)
    : kept_folder_(std::move(kept_folder)), kept_names_(std::move(kept_names)) {
    // Comes before the restore, whose call names no destination folder.
    if (::chdir(folder.c_str()) != 0)
        throw std::runtime_error("the page holds no folder " + folder);
    std::string names;
    // Each name ends in a newline, the last one too.
    for (const std::string& name : kept_names_) names += name + '\n';
    zq49_restore_kept(kept_folder_.c_str(), names.c_str());
}

bool WebFiles::kept(std::string_view name) const {
    return std::find(kept_names_.begin(), kept_names_.end(), name) != kept_names_.end();
}

void WebFiles::finished(std::string_view name) {
    // A string_view need not end in a null, which c_str() below supplies.
    const std::string file(name);
    if (kept(name))
        zq49_keep(kept_folder_.c_str(), file.c_str());
    else
        zq49_offer_download(file.c_str());
}

} // namespace zq::host
