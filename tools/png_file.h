#pragma once
// Indexed pictures saved as PNG with their palette, so every pixel keeps its colour index.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

namespace zq::tools {

// `palette` holds 8-bit red, green, blue. Written under a temporary name, then renamed; throws
// IssueError naming the file on failure.
void write_indexed_png(const std::filesystem::path& file, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       const std::array<std::uint8_t, 768>& palette);

} // namespace zq::tools
