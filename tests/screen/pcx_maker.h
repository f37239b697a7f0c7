#pragma once
// Hand-made PCX files for the viewer's tests, benchmarks and fuzzing: a header with the two
// fields the viewer reads, run-length code that lets runs cross rows and chunks, and the palette.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::test {

struct PcxShape {
    std::uint16_t ymax = 479;
    std::uint16_t vertical_resolution = 480;
};

// Runs of up to 63 equal pixels, single pixels below C0h as themselves.
std::vector<std::uint8_t> encode_runs(std::span<const std::uint8_t> pixels);

// The 128-byte header, the coded pixels, the marker 0Ch and the 768-byte palette.
std::vector<std::uint8_t> make_pcx(std::span<const std::uint8_t> pixels, PcxShape shape,
                                   const std::array<std::uint8_t, 768>& palette);

// A palette whose every byte differs from its neighbours in the two bits that the DAC keeps.
std::array<std::uint8_t, 768> test_palette(std::uint8_t seed);

// A 640×480 picture of bands and gradients whose runs straddle rows and bank boundaries.
std::vector<std::uint8_t> test_pixels(std::size_t count);

// The decompressor's chunking: 4,096 bytes each, then the rest (empty when nothing is left).
std::vector<std::span<const std::uint8_t>> kit_chunks(std::span<const std::uint8_t> file);

} // namespace zq::test
