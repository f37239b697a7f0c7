#pragma once
// A strict reader of the PCX files the generator writes, to check them against.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::pictures::test {

struct PcxHeader {
    unsigned manufacturer, version, encoding, bits_per_pixel;
    unsigned x_min, y_min, x_max, y_max, h_resolution, v_resolution;
    unsigned planes, bytes_per_line, palette_type;
};

struct DecodedPcx {
    PcxHeader header;
    std::vector<std::uint8_t> pixels;                     // bytes_per_line × rows
    std::array<std::array<std::uint8_t, 3>, 256> palette; // 8-bit components
};

// Throws std::runtime_error naming the fault: a run across a line end, too few or too many
// pixel bytes, a missing palette marker.
DecodedPcx read_pcx(const std::vector<std::uint8_t>& file);

} // namespace zq::pictures::test
