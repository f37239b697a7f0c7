#pragma once
// Writing a finished file in one piece: the bytes go to a temporary name beside the target and
// replace it only when all of them are written, so a failed write never leaves half a file.
#include <cstddef>
#include <filesystem>
#include <span>

namespace zq::host {

// Throws std::runtime_error naming the file and the reason when it cannot be written.
void write_whole_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

} // namespace zq::host
