#pragma once
// The items of the issue in the current folder as the files `zq49 export` writes: a row's article
// as UTF-8 text, its picture as PNG, its file as it is, and the five blobs. The web edition offers
// the same files, so both take them from here.
#include "tools/issue_in_folder.h"

#include "issue/builder/file_io.h"

#include <optional>
#include <string>
#include <vector>

namespace zq::tools {

struct ItemFile {
    std::string name; // "p1-r02.txt", "p2-r03.png", "p1-r16-ZQ49INFO.TXT", "title.png"
    Bytes bytes;
};

// The name the reader writes a file row under; none when the title holds no plain one.
std::optional<std::string> reader_file_name(const MenuEntry& entry);

class IssueItems {
  public:
    const LoadedIssue& tables() const { return in_.tables; }

    // The row's file; none for a label, nor for a damaged stream, which is reported on standard
    // error as the reader words it, and counted.
    std::optional<ItemFile> row(std::size_t index);
    // The title picture, the modules, the intro picture and the background, but the damaged ones.
    std::vector<ItemFile> blobs();

    std::size_t damaged() const { return damaged_; }
    // "2 damaged streams were" and `what`, once any were met.
    std::string damage_summary(const std::string& what) const;

  private:
    std::optional<Bytes> take(const StreamItem& item);

    const IssueInFolder in_;
    std::size_t damaged_ = 0;
};

} // namespace zq::tools
