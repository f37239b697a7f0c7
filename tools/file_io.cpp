#include "tools/file_io.h"

#include "tools/command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zq::tools {
namespace {

std::string describe_failure(std::string_view what, std::string_view path) {
    return std::string(what) + " " + std::string(path) + ": " + std::strerror(errno);
}

std::vector<std::uint8_t> read_all(int fd, std::string_view name) {
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
    for (;;) {
        if (bytes.size() - used < 65536) bytes.resize(used + 65536 + used / 2);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ToolError(describe_failure("cannot read", name));
        }
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

// A file of a fresh name beside `path`, created exclusively (with the usual permissions after the
// umask); returns its descriptor and fills in its name.
int create_temporary_beside(const std::filesystem::path& path, std::string& name) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string stem = "." + path.filename().string() + ".zq49-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / (stem + "-" + std::to_string(attempt) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::vector<std::uint8_t> read_input(std::string_view path) {
    if (path == standard_stream) return read_all(STDIN_FILENO, "standard input");
    const std::string name(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ToolError(describe_failure("cannot open", path));
    try {
        auto bytes = read_all(fd, path);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

void write_output(std::string_view path, std::span<const std::uint8_t> bytes) {
    if (path == standard_stream) {
        if (!write_all(STDOUT_FILENO, bytes))
            throw ToolError(describe_failure("cannot write", "standard output"));
        return;
    }
    const std::filesystem::path target{std::string(path)};
    if (target.filename().empty()) throw ToolError("not a file name: " + std::string(path));
    std::string temporary;
    const int fd = create_temporary_beside(target, temporary);
    if (fd < 0) throw ToolError(describe_failure("cannot create a file beside", path));
    const bool written = write_all(fd, bytes);
    const int saved_errno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        errno = written ? errno : saved_errno;
        throw ToolError(describe_failure("cannot write", path));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int rename_errno = errno;
        ::unlink(temporary.c_str());
        errno = rename_errno;
        throw ToolError(describe_failure("cannot replace", path));
    }
}

} // namespace zq::tools
