#pragma once
// 256-colour PCX pictures as the reader's viewer shows them: decoded straight to the screen from
// its first pixel, so only rows of the screen's own width work, and only heights the viewer
// handles: 640×480, 640×351 (Ymax 350: the viewer blacks out the rows from 349 on) and 320×200.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;        // row after row
    std::array<std::uint8_t, 768> palette{}; // 8-bit red, green, blue
};

inline constexpr std::size_t pcx_header_size = 128;
inline constexpr std::size_t pcx_palette_block_size = 769;
inline constexpr std::uint8_t pcx_palette_marker = 0x0C;

// Checks the picture and decodes it; throws IssueError naming `where` with the reason.
IndexedImage decode_pcx(std::span<const std::uint8_t> file, const std::string& where);

} // namespace zq
