#include "issue/builder/file_io.h"

#include "issue/builder/issue_error.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>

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
    fs::path temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        if (out) out.close();
        if (!out) {
            const std::string reason = std::strerror(errno);
            std::error_code ec;
            fs::remove(temporary, ec);
            throw IssueError(target.string(), "cannot write: " + reason);
        }
    }
    return temporary;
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
    for (const auto& file : staged_) {
        std::error_code ec;
        fs::rename(file.temporary, file.target, ec);
        if (ec) throw IssueError(file.target.string(), "cannot rename into place: " + ec.message());
    }
    staged_.clear();
}

} // namespace zq
