#pragma once
// The intro picture: a 320×200 PIC of 64,800 bytes, whose palette and pixels the intro takes from
// fixed places without reading the header.
#include <cstdint>
#include <span>
#include <string>

namespace zq {

inline constexpr std::size_t intro_picture_size = 64'800;
inline constexpr std::size_t intro_palette_at = 32;
inline constexpr std::size_t intro_pixels_at = 800;

void check_intro_picture(std::span<const std::uint8_t> file, const std::string& where);

} // namespace zq
