#pragma once
// Reduces a true-colour canvas to a palette of at most 256 colours on the six-bit scale.
#include "issue/sample/pictures/canvas.h"
#include "issue/sample/pictures/indexed_image.h"

#include <cstdint>
#include <vector>

namespace zq::pictures {

struct QuantizeOptions {
    int colours = 256;   // palette entries to find, 1 to 256
    float dither = 0.0f; // share of each pixel's error passed on to its neighbours, 0 to 1
};

struct Quantized {
    std::vector<Rgb6> palette;         // options.colours entries or fewer
    std::vector<std::uint8_t> indices; // one per canvas pixel, into palette
};

Quantized quantize(const Canvas& canvas, QuantizeOptions options);

// The canvas as a picture whose palette entries 0 to n-1 are the colours found (the rest black).
IndexedImage to_indexed(const Canvas& canvas, QuantizeOptions options);

} // namespace zq::pictures
