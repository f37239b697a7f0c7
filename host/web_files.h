#pragma once
// What becomes of the files the program finishes in its folder (the page's in-memory file
// system): the kept ones go to the browser's storage, to be copied back on the next visit, so
// that the start-up need not unpack its modules again; the rest are offered as downloads.
#include <string>
#include <string_view>
#include <vector>

namespace zq::host {

class WebFiles {
  public:
    // Enters `folder` and copies the kept files that `kept_folder` holds from an earlier visit
    // into it.
    WebFiles(const std::string& folder, std::string kept_folder,
             std::vector<std::string> kept_names);

    void finished(std::string_view name);

  private:
    bool kept(std::string_view name) const;

    std::string kept_folder_;
    std::vector<std::string> kept_names_;
};

} // namespace zq::host
