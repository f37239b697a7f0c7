#pragma once
// A reader's program file with its archive at the end, read the way the reader finds things in it:
// from the end of the file back by the archive's size, then forward by an archive offset.
#include "archive/issue_data.h"
#include "issue/builder/file_io.h"

#include <filesystem>
#include <span>
#include <string>

namespace zq {

class ProgramFile {
  public:
    // Throws IssueError when the file cannot be read or is shorter than the archive.
    ProgramFile(const std::filesystem::path& file, const IssueData& issue);

    // Everything from archive offset `offset` to the end of the file.
    std::span<const std::uint8_t> from(std::uint32_t offset) const;
    // The decompressed stream at `offset`; `what` names it in the error when it is damaged.
    Bytes explode_at(std::uint32_t offset, const std::string& what) const;

  private:
    std::string name_;
    Bytes bytes_;
    std::size_t archive_start_;
};

} // namespace zq
