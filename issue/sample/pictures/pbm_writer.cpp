#include "issue/sample/pictures/pbm_writer.h"

#include "issue/sample/pictures/byte_writer.h"

#include <stdexcept>

namespace zq::pictures {

std::vector<std::uint8_t> encode_pbm(const IndexedImage& image) {
    const auto body_size =
        static_cast<std::uint32_t>(image.width) * static_cast<std::uint32_t>(image.height);
    // An odd BODY would need a pad byte, and the pixels would no longer run to the end of the file.
    if (image.width <= 0 || image.height <= 0 || body_size % 2 != 0 ||
        image.pixels.size() != body_size)
        throw std::invalid_argument(
            "an IFF PBM here needs an even pixel count, one byte per pixel");
    constexpr std::uint32_t bmhd_size = 20;
    constexpr std::uint32_t cmap_size = 768;
    ByteWriter out;
    out.text("FORM");
    out.be32(4 + (8 + bmhd_size) + (8 + cmap_size) + (8 + body_size));
    out.text("PBM ");
    out.text("BMHD");
    out.be32(bmhd_size);
    out.be16(static_cast<unsigned>(image.width));
    out.be16(static_cast<unsigned>(image.height));
    out.be16(0); // origin
    out.be16(0);
    out.u8(8);   // planes
    out.u8(0);   // no masking
    out.u8(0);   // no compression
    out.u8(0);   // pad
    out.be16(0); // transparent colour
    out.u8(1);   // aspect 1:1
    out.u8(1);
    out.be16(static_cast<unsigned>(image.width)); // page
    out.be16(static_cast<unsigned>(image.height));
    out.text("CMAP");
    out.be32(cmap_size);
    for (const Rgb6& c : image.palette) {
        out.u8(to_8bit(c.r));
        out.u8(to_8bit(c.g));
        out.u8(to_8bit(c.b));
    }
    out.text("BODY");
    out.be32(body_size);
    out.append(image.pixels);
    return out.take();
}

} // namespace zq::pictures
