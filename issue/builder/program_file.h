#pragma once
// A reader's program file with its archive at the end, read the way the reader finds things in it:
// from the end of the file back by the archive's size, then forward by an archive offset; each
// stream checked as the reader checks it.
#include "archive/issue_data.h"
#include "archive/stream_item.h"
#include "issue/builder/file_io.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zq {

// A stream's bytes, or why it is damaged, worded as the reader words it.
struct CheckedStream {
    Bytes bytes;
    std::optional<std::string> damage;
};

class ProgramFile {
  public:
    // Throws IssueError when the file cannot be read or is shorter than the archive.
    ProgramFile(const std::filesystem::path& file, const IssueData& issue);

    // Everything from archive offset `offset` to the end of the file.
    std::span<const std::uint8_t> from(std::uint32_t offset) const;
    // The decompressed stream at `offset`; `what` names it in the error when it is damaged.
    Bytes explode_at(std::uint32_t offset, const std::string& what) const;
    // The item's bytes, decoded (the background as it stands), checked against its length and
    // CRC-32.
    CheckedStream stream(const StreamItem& item) const;

  private:
    std::string name_;
    Bytes bytes_;
    std::size_t archive_start_;
};

} // namespace zq
