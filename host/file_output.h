#pragma once
// Writing a finished file in one piece: the bytes go to a fresh temporary file beside the target,
// created new (never an existing name, never through a link), and replace the target's directory
// entry only when all of them are written, so a failed write never leaves half a file, never
// spoils the file that was there and never reaches what a link at the target points to.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq::host {

// A file that could not be written: what() is "cannot write PATH: REASON".
class FileWriteError : public std::runtime_error {
  public:
    FileWriteError(const std::filesystem::path& path, std::string reason)
        : std::runtime_error("cannot write " + path.string() + ": " + reason),
          reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

// Writes all of `bytes` to an open descriptor, going on after interruptions; false on an error
// (errno tells which).
bool write_all(int fd, std::span<const std::byte> bytes);

// A new temporary file in `path`'s folder, open for reading and writing. Throws FileWriteError
// naming `path`.
struct Temporary {
    int fd = -1;
    std::filesystem::path name;
};
Temporary create_beside(const std::filesystem::path& path);

// The bytes, whole, in a new temporary file in `path`'s folder; returns its name. Throws
// FileWriteError naming `path`, and leaves nothing behind.
std::filesystem::path write_beside(const std::filesystem::path& path,
                                   std::span<const std::byte> bytes);
// The finished `temporary` takes the name `path` in one step: whatever bore the name, a link
// too, is replaced. Throws FileWriteError and removes `temporary` when it cannot.
void put_in_place(const std::filesystem::path& temporary, const std::filesystem::path& path);

// Both steps: throws FileWriteError naming the file and the reason when it cannot be written.
void write_whole_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

inline void write_whole_file(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes) {
    write_whole_file(path, std::as_bytes(bytes));
}

inline void write_whole_file(const std::filesystem::path& path, std::string_view text) {
    write_whole_file(path, std::as_bytes(std::span(text.data(), text.size())));
}

} // namespace zq::host
