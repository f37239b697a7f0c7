#pragma once
// Writing a finished file in one piece: the bytes go to a fresh temporary name beside the target
// and replace it only when all of them are written, so a failed write never leaves half a file
// and never spoils the file that was there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace zq::host {

// Writes all of `bytes` to an open descriptor, going on after interruptions; false on an error
// (errno tells which).
bool write_all(int fd, std::span<const std::byte> bytes);

// Throws std::runtime_error naming the file and the reason when it cannot be written.
void write_whole_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

inline void write_whole_file(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes) {
    write_whole_file(path, std::as_bytes(bytes));
}

inline void write_whole_file(const std::filesystem::path& path, std::string_view text) {
    write_whole_file(path, std::as_bytes(std::span(text.data(), text.size())));
}

} // namespace zq::host
