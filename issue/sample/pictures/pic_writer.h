#pragma once
// Animator PIC files: a 32-byte header, a six-bit palette and the raw pixels.
#include "issue/sample/pictures/indexed_image.h"

#include <cstdint>
#include <vector>

namespace zq::pictures {

inline constexpr std::size_t pic_header_size = 32;
inline constexpr std::uint16_t pic_magic = 0x9119;

std::vector<std::uint8_t> encode_pic(const IndexedImage& image);

} // namespace zq::pictures
