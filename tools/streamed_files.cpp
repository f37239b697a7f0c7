/*
 * Moves bytes in pieces of up to 1,048,576 bytes. Output is first collected under a descriptor
 * that is not the target: a spool file for standard output, or a temporary file beside the named
 * one. An empty temporary_ marks the standard output case, and commit chooses its path by it.
 * Calls run in the order constructor, write as often as needed, commit once; the destructor clears
 * up whatever commit did not finish.
 */
#include "tools/streamed_files.h"

#include "host/file_output.h"
#include "tools/chunked_io.h"
#include "tools/command.h"
#include "tools/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace zq::tools {
namespace {

constexpr std::size_t piece_size = 1 << 20;

// Reads errno, so it has to be called before anything else can change it.
std::string failure(std::string_view what, std::string_view name) {
    return std::string(what) + " " + std::string(name) + ": " + std::strerror(errno);
}

std::string_view shown(std::string_view path, std::string_view standard) {
    return path == standard_stream ? standard : path;
}

// Reads up to buffer.size() bytes, going on after interruptions; throws on an error.
std::size_t read_some(int fd, std::span<std::uint8_t> buffer, std::string_view name) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // Zero means the end of the file, and the loop in commit stops on it. A short read is no
        // error.
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw ToolError(failure("cannot read", name));
    }
}

} // namespace

void read_in_pieces(std::string_view path,
                    const std::function<void(std::span<const std::uint8_t>)>& take) {
    ChunkedInput input(path);
    // The same buffer is filled for each piece, so take must use or copy the bytes before it
    // returns.
    std::vector<std::uint8_t> buffer(piece_size);
    while (const std::size_t got = input.read(buffer)) take(std::span(buffer).first(got));
}

// path_ is only a view, so the caller's string must live as long as this object; commit still
// reads it.
StreamedOutput::StreamedOutput(std::string_view path) : path_(path) {
    if (path == standard_stream) {
        std::FILE* spool = std::tmpfile();
        if (!spool) throw ToolError(failure("cannot make a temporary file for", "standard output"));
        // The duplicate keeps the spool file open after fclose. The file has no name to remove, so
        // temporary_ stays empty.
        fd_ = ::dup(::fileno(spool));
        std::fclose(spool);
        if (fd_ < 0)
            throw ToolError(failure("cannot make a temporary file for", "standard output"));
        return;
    }
    try {
        auto created = host::create_beside(std::filesystem::path(std::string(path)));
        fd_ = created.fd;
        temporary_ = std::move(created.name);
    } catch (const std::runtime_error& error) {
        throw ToolError(error.what());
    }
}

StreamedOutput::~StreamedOutput() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void StreamedOutput::write(std::span<const std::uint8_t> bytes) {
    if (!host::write_all(fd_, std::as_bytes(bytes)))
        throw ToolError(failure("cannot write", shown(path_, "standard output")));
}

void StreamedOutput::commit() {
    if (temporary_.empty()) {
        // Standard output gets the spooled bytes only now, so that a failure sends none.
        if (::lseek(fd_, 0, SEEK_SET) != 0)
            throw ToolError(failure("cannot read back", "standard output"));
        // The spool was rewound first, because writing left its position at the end.
        std::vector<std::uint8_t> buffer(piece_size);
        while (const std::size_t got = read_some(fd_, buffer, "standard output"))
            if (!host::write_all(STDOUT_FILENO, std::as_bytes(std::span(buffer).first(got))))
                throw ToolError(failure("cannot write", "standard output"));
        return;
    }
    const int fd = fd_;
    // Cleared before close, so that the destructor cannot close the same descriptor again if close
    // reports an error. In that case temporary_ is still set and the destructor removes the file.
    fd_ = -1;
    if (::close(fd) != 0) throw ToolError(failure("cannot write", path_));
    try {
        host::put_in_place(temporary_, std::filesystem::path(std::string(path_)));
        // The temporary name is gone after the move; clearing it keeps the destructor from
        // unlinking it.
        temporary_.clear();
    } catch (const std::runtime_error& error) {
        temporary_.clear(); // put_in_place removed it
        throw ToolError(error.what());
    }
}

} // namespace zq::tools
