/*
 * Reads an 8-bit palette PNG through libpng, keeping the colour indexes as stored instead of
 * turning them into colours. Errors, whether found by libpng or here, leave by one exit that frees
 * the reader and throws.
 */
#include "indexed_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace zq::test {

IndexedPicture read_indexed_png(const std::filesystem::path& file) {
    // The deleter closes the file on the throwing paths too.
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    IndexedPicture picture;
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        // `png` and `info` were set before setjmp and not changed since, so they still hold their
        // values after the jump.
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(file.string() + " is not an 8-bit palette PNG");
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8)
        png_error(png, "not an 8-bit palette PNG");
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Entries past the file's own palette stay zero.
    for (int c = 0; c < count && c < 256; ++c) {
        picture.palette[static_cast<std::size_t>(c) * 3] = colours[c].red;
        picture.palette[static_cast<std::size_t>(c) * 3 + 1] = colours[c].green;
        picture.palette[static_cast<std::size_t>(c) * 3 + 2] = colours[c].blue;
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height));
    // At 8 bits a pixel a row is exactly `width` bytes, so the rows fill the buffer without gaps.
    for (int y = 0; y < picture.height; ++y)
        png_read_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                     nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

} // namespace zq::test
