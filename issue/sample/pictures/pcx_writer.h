#pragma once
// 256-colour PCX files (version 5, one 8-bit plane, run-length coded, palette at the end).
#include "issue/sample/pictures/indexed_image.h"

#include <cstdint>
#include <vector>

namespace zq::pictures {

// The reader picks the 320×200 mode by the vertical resolution field, so it is given apart from
// the picture's size: 480 for a 640-wide picture, 200 for a 320×200 one.
std::vector<std::uint8_t> encode_pcx(const IndexedImage& image, int vertical_resolution);

} // namespace zq::pictures
