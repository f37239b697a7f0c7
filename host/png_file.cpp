/*
 * Encodes a frame as a palette PNG through libpng's simplified API, in memory first, so that a
 * frame that fails to encode never reaches the file step.
 */
#include "host/png_file.h"

#include "host/file_output.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace zq::host {

std::vector<std::byte> encode_png(const Frame& frame) {
    const auto pixels =
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // libpng reads the pixels through a bare pointer, so their count must match exactly: 320×200
    // needs 64000.
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() != pixels)
        throw std::runtime_error("cannot encode a frame of " + std::to_string(frame.width) + "×" +
                                 std::to_string(frame.height) + " with " +
                                 std::to_string(frame.pixels.size()) + " pixels");
    std::array<std::uint8_t, 768> colours{};
    if (!frame.blank) colours = frame.colours;

    // Zeroing also sets the opaque pointer to null, which libpng requires before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;

    // With a null buffer libpng only reports the size needed; the second call fills a buffer of
    // that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, frame.pixels.data(), frame.width,
                                   colours.data()))
        throw std::runtime_error(std::string("cannot encode PNG: ") + image.message);
    std::vector<std::byte> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, frame.pixels.data(), frame.width,
                                   colours.data()))
        throw std::runtime_error(std::string("cannot encode PNG: ") + image.message);
    // The second call leaves the number of bytes written in size.
    bytes.resize(size);
    return bytes;
}

void write_png(const std::filesystem::path& path, const Frame& frame) {
    write_whole_file(path, encode_png(frame));
}

} // namespace zq::host
