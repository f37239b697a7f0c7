#pragma once
// The menu background as an IFF PBM: FORM "PBM ", BMHD, CMAP, and an uncompressed BODY, in the
// exact layout the reader skips over (pixels from byte 824 to the end).
#include "issue/sample/pictures/indexed_image.h"

#include <cstdint>
#include <vector>

namespace zq::pictures {

inline constexpr std::size_t pbm_pixel_offset = 824;

std::vector<std::uint8_t> encode_pbm(const IndexedImage& image);

} // namespace zq::pictures
