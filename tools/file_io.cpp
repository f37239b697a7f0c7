/*
 * Moves whole inputs and outputs between memory and a file or standard stream. Reading goes
 * through one loop over a descriptor, whichever kind it is; writing hands the bytes to the host's
 * functions. Failures of the system calls and of the host's file writer leave as ToolError, with
 * the reason in the message.
 */
#include "tools/file_io.h"

#include "host/file_output.h"
#include "tools/command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zq::tools {
namespace {

// Reads errno, so call it directly after the failing call.
std::string describe_failure(std::string_view what, std::string_view path) {
    return std::string(what) + " " + std::string(path) + ": " + std::strerror(errno);
}

std::vector<std::uint8_t> read_all(int fd, std::string_view name) {
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
    for (;;) {
        // Each read gets at least 64 KiB of room, and growth by half the used size keeps copying
        // low: a full 65536 bytes grow to 163840.
        if (bytes.size() - used < 65536) bytes.resize(used + 65536 + used / 2);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ToolError(describe_failure("cannot read", name));
        }
        used += static_cast<std::size_t>(got);
    }
    // Cuts off the room that no read filled.
    bytes.resize(used);
    return bytes;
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
        // Standard output has no temporary file, so a failure can leave part of the bytes written.
        if (!host::write_all(STDOUT_FILENO, std::as_bytes(bytes)))
            throw ToolError(describe_failure("cannot write", "standard output"));
        return;
    }
    try {
        host::write_whole_file(std::filesystem::path(std::string(path)), bytes);
    } catch (const std::runtime_error& failure) {
        throw ToolError(failure.what());
    }
}

} // namespace zq::tools
