/*
 * Decodes a single-plane, 256-colour PCX from memory: the header fields first, then the
 * run-length-coded lines, then the palette at the file's end. The decoder throws as soon as the
 * coding breaks a rule, but hands the header values back as read for the caller to compare.
 */
#include "pcx_reader.h"

#include <stdexcept>

namespace zq::pictures::test {
namespace {

unsigned le16(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8);
}

} // namespace

DecodedPcx read_pcx(const std::vector<std::uint8_t>& file) {
    // The palette block is a marker byte and 256 × 3 colour bytes.
    constexpr std::size_t header_size = 128, palette_size = 769;
    if (file.size() < header_size + palette_size) throw std::runtime_error("file too short");
    DecodedPcx out{};
    PcxHeader& h = out.header;
    h = {file[0],       file[1],        file[2],        file[3],        le16(file, 4),
         le16(file, 6), le16(file, 8),  le16(file, 10), le16(file, 12), le16(file, 14),
         file[65],      le16(file, 66), le16(file, 68)};
    // The bounds are inclusive, so 0 to 479 makes 480 rows.
    const std::size_t rows = h.y_max - h.y_min + 1;
    const std::size_t line = h.bytes_per_line;
    const std::size_t pixel_end = file.size() - palette_size;
    std::size_t at = header_size;
    for (std::size_t y = 0; y < rows; ++y) {
        std::size_t filled = 0;
        while (filled < line) {
            // Checking against the palette's start, not the file's end, keeps palette bytes from
            // being taken for pixels.
            if (at >= pixel_end) throw std::runtime_error("pixel data ends early");
            const std::uint8_t b = file[at++];
            std::size_t count = 1;
            std::uint8_t value = b;
            // Two set top bits mark a run, and the low six give its length, at most 63. Hence a
            // pixel of 0xC5 has to be stored as C1 C5.
            if (b >= 0xC0) {
                count = b & 0x3F;
                if (count == 0) throw std::runtime_error("a run of zero");
                if (at >= pixel_end) throw std::runtime_error("run without value");
                value = file[at++];
            }
            // Tested before anything is added, so the pixels grow by whole lines.
            if (filled + count > line) throw std::runtime_error("a run crosses a line end");
            out.pixels.insert(out.pixels.end(), count, value);
            filled += count;
        }
    }
    if (at != pixel_end) throw std::runtime_error("bytes left between the pixels and the palette");
    if (file[pixel_end] != 0x0C) throw std::runtime_error("no palette marker");
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t c = 0; c < 3; ++c) out.palette[i][c] = file[pixel_end + 1 + i * 3 + c];
    return out;
}

} // namespace zq::pictures::test
