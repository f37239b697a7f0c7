/*
 * Encodes an indexed image as a PCX file in memory: a 128-byte header, the run-length coded lines,
 * then the palette. encode_pcx checks the image before writing anything and calls encode_line once
 * per row, top to bottom, with all output going through one ByteWriter.
 */
#include "issue/sample/pictures/pcx_writer.h"

#include "issue/sample/pictures/byte_writer.h"

#include <stdexcept>

namespace zq::pictures {
namespace {

constexpr int max_run = 63;
constexpr unsigned run_flag = 0xC0;

// Runs stop at the end of each line, as most readers expect.
void encode_line(ByteWriter& out, const std::uint8_t* line, int width) {
    int x = 0;
    while (x < width) {
        const std::uint8_t value = line[x];
        int run = 1;
        while (x + run < width && run < max_run && line[x + run] == value) ++run;
        // A byte with both top bits set reads as a run count, so even a single pixel of such a
        // value needs a count before it: 0xC8 becomes C1 C8. A lone 7 stays 07, and five of them
        // become C5 07.
        if (run > 1 || value >= run_flag) out.u8(run_flag | static_cast<unsigned>(run));
        out.u8(value);
        x += run;
    }
}

} // namespace

std::vector<std::uint8_t> encode_pcx(const IndexedImage& image, int vertical_resolution) {
    if (image.width <= 0 || image.height <= 0 || image.width % 2 != 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        throw std::invalid_argument("a PCX picture needs an even width and one byte per pixel");
    ByteWriter out;
    out.u8(0x0A); // manufacturer
    out.u8(5);    // version
    out.u8(1);    // run-length encoding
    out.u8(8);    // bits per pixel per plane
    out.le16(0);
    out.le16(0);
    // The header stores the last column and row, not the size, so 640 is written as 639.
    out.le16(static_cast<unsigned>(image.width - 1));
    out.le16(static_cast<unsigned>(image.height - 1));
    out.le16(static_cast<unsigned>(image.width));
    out.le16(static_cast<unsigned>(vertical_resolution));
    out.zeros(48); // 16-colour palette
    out.u8(0);     // reserved
    out.u8(1);     // planes
    out.le16(static_cast<unsigned>(image.width));
    out.le16(1); // colour palette
    out.le16(0);
    out.le16(0);
    out.zeros(54);
    for (int y = 0; y < image.height; ++y)
        encode_line(out,
                    image.pixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    image.width);
    // This marker must directly precede the palette, and nothing may follow it, because readers
    // look for it 769 bytes before the end of the file.
    out.u8(0x0C);
    for (const Rgb6& c : image.palette) {
        out.u8(to_8bit(c.r));
        out.u8(to_8bit(c.g));
        out.u8(to_8bit(c.b));
    }
    return out.take();
}

} // namespace zq::pictures
