#pragma once
// Whole-file reads, and writes that replace a file only once the new one is complete.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace zq {

using Bytes = std::vector<std::uint8_t>;

// Throws IssueError naming the file when it cannot be read.
Bytes read_file_bytes(const std::filesystem::path& file);

// Writes to a new temporary file beside `target`, created exclusive and never through a link;
// returns its name. Throws IssueError on failure and leaves nothing behind.
std::filesystem::path write_temporary(const std::filesystem::path& target,
                                      std::span<const std::uint8_t> bytes);

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Files staged by write_temporary, renamed into place together by commit() (a link at a target is
// replaced, never followed); whatever was not committed is removed when the set goes away.
class StagedFiles {
  public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    void stage(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
    void commit();

  private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path target;
    };
    std::vector<Staged> staged_;
};

} // namespace zq
