#include "host/file_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zq::host {

namespace {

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

bool write_all(int fd, std::span<const std::byte> bytes) {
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

void write_whole_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    const auto fail = [&](int error) {
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
    };
    if (path.filename().empty()) throw std::runtime_error("not a file name: " + path.string());
    std::string temporary;
    const int fd = create_temporary_beside(path, temporary);
    if (fd < 0) fail(errno);
    const bool written = write_all(fd, bytes);
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : write_error;
        ::unlink(temporary.c_str());
        fail(error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
}

} // namespace zq::host
