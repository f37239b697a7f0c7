/*
 * Creates a fresh file in the target's folder, fills and closes it, then renames it over the
 * target. The low-level helpers report failure through errno, which the public steps turn into a
 * FileWriteError, so errno must be saved before any further system call. Whoever calls
 * create_beside owns the returned descriptor and has to close it.
 */
#include "host/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace zq::host {

namespace {

// A file of a fresh name beside `path`, created new and exclusive (with the usual permissions
// after the umask); returns its descriptor and fills in its name. A name someone else holds,
// a link among them, is skipped.
int create_temporary_beside(const std::filesystem::path& path, std::string& name) {
    // A bare file name has no parent path and means the current folder. Staying in the target's
    // folder matters because rename cannot move a file across file systems.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string stem = "." + path.filename().string() + ".zq49-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / (stem + "-" + std::to_string(attempt) + ".tmp")).string();
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another attempt; any other error would meet the next
        // name as well.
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
        // write may accept fewer bytes than it was given, so the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

Temporary create_beside(const std::filesystem::path& path) {
    // A path that ends in a slash has an empty file name.
    if (path.filename().empty()) throw FileWriteError(path, "not a file name");
    std::string name;
    const int fd = create_temporary_beside(path, name);
    if (fd < 0) throw FileWriteError(path, std::strerror(errno));
    return {fd, name};
}

std::filesystem::path write_beside(const std::filesystem::path& path,
                                   std::span<const std::byte> bytes) {
    const auto [fd, temporary] = create_beside(path);
    const bool written = write_all(fd, bytes);
    // Saved here because close may overwrite errno.
    const int write_error = errno;
    // Closing happens even after a failed write, so the descriptor does not leak, and its own
    // result counts because some write errors surface only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : write_error;
        ::unlink(temporary.c_str());
        throw FileWriteError(path, std::strerror(error));
    }
    return temporary;
}

void put_in_place(const std::filesystem::path& temporary, const std::filesystem::path& path) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return;
    // Kept before unlink, which may change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    throw FileWriteError(path, std::strerror(error));
}

void write_whole_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    put_in_place(write_beside(path, bytes), path);
}

} // namespace zq::host
