/*
 * Encodes an indexed picture as PNG in memory, and only then hands the bytes to StagedFiles. A
 * failure in libpng therefore comes before anything is staged, and the target is not touched.
 */
#include "tools/png_file.h"

#include "issue/builder/file_io.h"
#include "issue/builder/issue_error.h"

#include <png.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace zq::tools {

namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Runs on the error paths too; libpng accepts pointers that are still null here.
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void append_to_vector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

} // namespace

void write_indexed_png(const std::filesystem::path& file, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       const std::array<std::uint8_t, 768>& palette) {
    Bytes encoded;
    {
        PngWriter writer;
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (writer.png) writer.info = png_create_info_struct(writer.png);
        // info also stays null when the first call failed, so one test covers both.
        if (!writer.info) throw IssueError(file.string(), "cannot start a PNG");
        // libpng reports an error in the calls below by jumping back here with a nonzero value.
        // The exception then frees the writer on its way out.
        if (setjmp(png_jmpbuf(writer.png))) throw IssueError(file.string(), "PNG encoding failed");
        png_set_write_fn(writer.png, &encoded, append_to_vector, nullptr);
        png_set_IHDR(writer.png, writer.info, width, height, 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::array<png_color, 256> colours;
        // Entry c takes three bytes from 3 * c on, so entry 255 uses bytes 765 to 767.
        for (std::size_t c = 0; c < colours.size(); ++c)
            colours[c] = {palette[3 * c], palette[3 * c + 1], palette[3 * c + 2]};
        png_set_PLTE(writer.png, writer.info, colours.data(), 256);
        png_write_info(writer.png, writer.info);
        for (int y = 0; y < height; ++y)
            png_write_row(writer.png, pixels.data() + std::size_t(y) * std::size_t(width));
        png_write_end(writer.png, writer.info);
    }
    StagedFiles out;
    out.stage(file, encoded);
    out.commit();
}

} // namespace zq::tools
