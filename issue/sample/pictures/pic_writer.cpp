/*
 * Encodes an indexed image as an uncompressed PIC file: a 32-byte header, the palette, then the
 * pixels, after checking that the pixel count matches the size.
 */
#include "issue/sample/pictures/pic_writer.h"

#include "issue/sample/pictures/byte_writer.h"

#include <stdexcept>

namespace zq::pictures {

std::vector<std::uint8_t> encode_pic(const IndexedImage& image) {
    const auto pixel_count =
        static_cast<std::uint32_t>(image.width) * static_cast<std::uint32_t>(image.height);
    // The sign tests are needed besides the count: -2 by -3 also multiplies to 6 in unsigned
    // arithmetic.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != pixel_count)
        throw std::invalid_argument("a PIC picture needs one byte per pixel");
    ByteWriter out;
    out.le16(pic_magic);
    out.le16(static_cast<unsigned>(image.width));
    out.le16(static_cast<unsigned>(image.height));
    out.le16(0); // x position
    out.le16(0); // y position
    out.u8(8);   // bits per pixel
    out.u8(0);   // no compression
    out.le32(pixel_count);
    out.zeros(16);
    // Palette values are written as six-bit numbers, without widening to 8 bits.
    for (const Rgb6& c : image.palette) {
        out.u8(c.r);
        out.u8(c.g);
        out.u8(c.b);
    }
    out.append(image.pixels);
    return out.take();
}

} // namespace zq::pictures
