/*
 * Moves bytes between callers and file descriptors through one fixed buffer per object, so memory
 * use does not grow with the data. Input refills its buffer only once it is drained; output
 * flushes only when it is full or finished. Output to a file counts as complete only after
 * finish(), and a non-empty temporary name marks the descriptor as still owned.
 */
#include "tools/chunked_io.h"

#include "host/file_output.h"
#include "tools/command.h"
#include "tools/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace zq::tools {
namespace {

// Large enough that the calls to the system cost nothing beside the decoding, small enough that
// the memory stays a few MB whatever the size of the data.
constexpr std::size_t input_buffer_size = std::size_t{256} << 10;
constexpr std::size_t output_buffer_size = std::size_t{1} << 20;

// The error number is passed in, so the string building here cannot change errno before it is
// read.
std::string failure(std::string_view what, std::string_view name, int error) {
    return std::string(what) + " " + std::string(name) + ": " + std::strerror(error);
}

} // namespace

ChunkedInput::ChunkedInput(std::string_view path)
    : fd_(STDIN_FILENO),
      name_(path == standard_stream ? std::string("standard input") : std::string(path)),
      buffer_(input_buffer_size) {
    if (path == standard_stream) return;
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw ToolError(failure("cannot open", name_, errno));
}

ChunkedInput::~ChunkedInput() {
    if (fd_ != STDIN_FILENO) ::close(fd_);
}

std::size_t ChunkedInput::read(std::span<std::uint8_t> buffer) {
    // An interrupted read leaves both indexes equal, so the loop simply tries again.
    while (next_ == end_) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ToolError(failure("cannot read", name_, errno));
        }
        next_ = 0;
        end_ = static_cast<std::size_t>(got);
    }
    // Hands out only what is buffered: a request for 300,000 bytes after a full refill gets
    // 262,144, and the caller asks again for the rest.
    const std::size_t count = std::min(buffer.size(), end_ - next_);
    std::memcpy(buffer.data(), buffer_.data() + next_, count);
    next_ += count;
    return count;
}

ChunkedOutput::ChunkedOutput(std::string_view path)
    : target_(path == standard_stream ? std::string("standard output") : std::string(path)),
      buffer_(output_buffer_size) {
    if (path == standard_stream) {
        fd_ = STDOUT_FILENO;
        return;
    }
    try {
        auto created = host::create_beside(std::filesystem::path(target_));
        fd_ = created.fd;
        temporary_ = std::move(created.name);
    } catch (const std::runtime_error& error) {
        throw ToolError(error.what());
    }
}

ChunkedOutput::~ChunkedOutput() {
    if (temporary_.empty()) return;
    ::close(fd_);
    ::unlink(temporary_.c_str());
}

void ChunkedOutput::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // A buffer filled exactly stays unwritten until more bytes come or finish() runs. From
        // empty, 1.5 MiB fills it, flushes 1 MiB and leaves 0.5 MiB waiting.
        if (used_ == buffer_.size()) flush();
        const std::size_t count = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), count);
        used_ += count;
        bytes = bytes.subspan(count);
    }
}

void ChunkedOutput::flush() {
    if (!host::write_all(fd_, std::as_bytes(std::span(buffer_.data(), used_))))
        throw ToolError(failure("cannot write", target_, errno));
    used_ = 0;
}

void ChunkedOutput::finish() {
    flush();
    if (temporary_.empty()) return;
    // Closing can report a delayed write error, so it comes before the rename; errno is saved
    // before later calls can overwrite it.
    const int closed = ::close(fd_);
    const int error = errno;
    const std::filesystem::path temporary = std::move(temporary_);
    // A moved-from path has no guaranteed value. Clearing it before anything can throw keeps the
    // destructor from closing the descriptor twice.
    temporary_.clear();
    if (closed != 0) {
        ::unlink(temporary.c_str());
        throw ToolError(failure("cannot write", target_, error));
    }
    try {
        host::put_in_place(temporary, std::filesystem::path(target_));
    } catch (const std::runtime_error& error) {
        throw ToolError(error.what());
    }
}

} // namespace zq::tools
