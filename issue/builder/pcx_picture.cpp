/*
 * Validates a PCX file held in memory and expands its run-length data into one byte per pixel plus
 * a palette. The header is checked first, then the palette marker at its fixed distance from the
 * end, and the pixel data must then fill exactly the space between the two. A mismatch throws
 * IssueError through one local helper, so a returned image has all its pixels.
 */
#include "issue/builder/pcx_picture.h"

#include "issue/builder/issue_error.h"

#include <algorithm>

namespace zq {

namespace {

struct PcxShape {
    int xmax;
    int ymax;
};
// What the viewer shows whole: full-width screens, the 350-line form it clears below, and the
// 320×200 mode.
constexpr std::array<PcxShape, 3> viewer_shapes{{{639, 479}, {639, 350}, {319, 199}}};

// Low byte first: 7Fh 02h reads as 027Fh, which is 639. The caller must make sure that `at + 1` is
// inside the span.
int le16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

} // namespace

IndexedImage decode_pcx(std::span<const std::uint8_t> file, const std::string& where) {
    const auto fail = [&](const std::string& reason) { throw IssueError(where, reason); };
    // Needs at least 128 + 769 = 897 bytes, which keeps the fixed header reads and the subtraction
    // for palette_at below in range.
    if (file.size() < pcx_header_size + pcx_palette_block_size)
        fail("too short for a PCX picture with a 256-colour palette");
    if (file[0] != 0x0A) fail("not a PCX picture (first byte is not 0Ah)");
    if (file[1] != 5)
        fail("PCX version " + std::to_string(file[1]) + ", the viewer needs version 5");
    if (file[2] != 1) fail("PCX encoding " + std::to_string(file[2]) + ", run-length (1) needed");
    if (file[3] != 8 || file[65] != 1)
        fail("PCX with " + std::to_string(file[3]) + " bits per pixel and " +
             std::to_string(file[65]) + " planes, the viewer needs 8 bits in 1 plane");
    const int xmin = le16(file, 4), ymin = le16(file, 6), xmax = le16(file, 8),
              ymax = le16(file, 10), vertical_resolution = le16(file, 14),
              bytes_per_line = le16(file, 66);
    const std::string window = "window " + std::to_string(xmin) + "," + std::to_string(ymin) +
                               " to " + std::to_string(xmax) + "," + std::to_string(ymax);
    const bool shape_ok =
        xmin == 0 && ymin == 0 &&
        std::any_of(viewer_shapes.begin(), viewer_shapes.end(),
                    [&](const PcxShape& s) { return s.xmax == xmax && s.ymax == ymax; });
    if (!shape_ok)
        fail("PCX " + window +
             ": the viewer shows 640×480 (Ymax 479 or 350) and 320×200 pictures only");
    // Xmax and Ymax are inclusive, so a window ending at 639,350 is 640 pixels wide and 351 high.
    const int width = xmax + 1, height = ymax + 1;
    // With no padding at the end of a row, the pixel data can be decoded as one continuous
    // sequence, and a run may cross from one row into the next.
    if (bytes_per_line != width)
        fail("PCX has " + std::to_string(bytes_per_line) + " bytes per line, " +
             std::to_string(width) + " needed");
    if (width == 640 && vertical_resolution == 200)
        fail("PCX 640 wide with vertical resolution 200, which the viewer shows in 320×200");
    const std::size_t palette_at = file.size() - pcx_palette_block_size;
    if (file[palette_at] != pcx_palette_marker)
        fail("PCX has no 256-colour palette (no 0Ch marker 769 bytes from the end)");

    IndexedImage image;
    image.width = width;
    image.height = height;
    const std::size_t pixel_count = std::size_t(width) * std::size_t(height);
    image.pixels.reserve(pixel_count);
    std::size_t i = pcx_header_size;
    // Stops at whichever comes first, the palette or the last pixel; the two checks after the loop
    // tell too little data from too much.
    while (i < palette_at && image.pixels.size() < pixel_count) {
        const std::uint8_t code = file[i++];
        std::size_t count = 1;
        std::uint8_t value = code;
        // A byte with its top two bits set is a run count, and the pixel value follows it: C5h 07h
        // gives five pixels of 07h. A single pixel of C0h or more therefore has to be stored as a
        // run, such as C1h FFh.
        if (code >= 0xC0) {
            // Without this check a count just before the palette would take the marker byte as its
            // pixel value.
            if (i == palette_at) fail("PCX pixel data ends inside a run");
            // A count of zero (C0h) is taken as one pixel.
            count = std::max(code & 0x3F, 1);
            value = file[i++];
        }
        if (image.pixels.size() + count > pixel_count)
            fail("PCX run goes past the picture's last pixel");
        image.pixels.insert(image.pixels.end(), count, value);
    }
    if (image.pixels.size() < pixel_count)
        fail("PCX pixel data ends after " + std::to_string(image.pixels.size()) + " of " +
             std::to_string(pixel_count) + " pixels");
    if (i != palette_at)
        fail("PCX has " + std::to_string(palette_at - i) +
             " bytes between its last pixel and the palette");
    // Skipping the marker leaves 768 bytes, exactly the size of the palette array.
    std::copy(file.begin() + palette_at + 1, file.end(), image.palette.begin());
    return image;
}

} // namespace zq
