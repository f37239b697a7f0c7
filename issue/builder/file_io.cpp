#include "issue/builder/file_io.h"

#include "host/file_output.h"
#include "issue/builder/issue_error.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace zq {

namespace fs = std::filesystem;

Bytes read_file_bytes(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) throw IssueError(file.string(), "is a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IssueError(file.string(), std::string("cannot open: ") + std::strerror(errno));
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IssueError(file.string(), "read error");
    return bytes;
}

fs::path write_temporary(const fs::path& target, std::span<const std::uint8_t> bytes) {
    try {
        return host::write_beside(target, std::as_bytes(bytes));
    } catch (const host::FileWriteError& failure) {
        throw IssueError(target.string(), "cannot write: " + failure.reason());
    }
}

StagedFiles::~StagedFiles() {
    for (const auto& file : staged_) {
        std::error_code ec;
        fs::remove(file.temporary, ec);
    }
}

void StagedFiles::stage(const fs::path& target, std::span<const std::uint8_t> bytes) {
    staged_.push_back({write_temporary(target, bytes), target});
}

void StagedFiles::commit() {
    while (!staged_.empty()) {
        const Staged file = staged_.front();
        staged_.erase(staged_.begin());
        try {
            host::put_in_place(file.temporary, file.target);
        } catch (const host::FileWriteError& failure) {
            throw IssueError(file.target.string(), "cannot rename into place: " + failure.reason());
        }
    }
}

} // namespace zq
