#pragma once
// Whole-file input and output for the tool. "-" names standard input or output. A file is written
// beside its final place under a temporary name and renamed over it only when complete, so a
// failure never leaves a partial file or spoils an existing one.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::tools {

inline constexpr std::string_view standard_stream = "-";

// Throws ToolError when the file cannot be read.
std::vector<std::uint8_t> read_input(std::string_view path);
// Throws ToolError when the file cannot be written; an existing file stays as it was.
void write_output(std::string_view path, std::span<const std::uint8_t> bytes);

} // namespace zq::tools
