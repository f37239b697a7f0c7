/*
 * Builds 256-colour PCX files in memory and cuts them into the chunks the decoder is fed. A file
 * is a 128-byte header, the run-coded pixels, the marker 0x0C and 768 palette bytes. The header
 * gives a width of 640 however few pixels are passed, so short pictures work too. Chunks are views
 * into the file, which must outlive them.
 */
#include "pcx_maker.h"

namespace zq::test {

std::vector<std::uint8_t> encode_runs(std::span<const std::uint8_t> pixels) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t run = 1;
        while (i + run < pixels.size() && run < 63 && pixels[i + run] == pixels[i]) ++run;
        // Six bits limit a run to 63, so 100 equal pixels become 0xFF and 0xE5, each followed by
        // the value. A single value from 0xC0 up gets the code 0xC1, or it would read as a code
        // itself.
        if (run > 1 || pixels[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(pixels[i]);
        i += run;
    }
    return out;
}

std::vector<std::uint8_t> make_pcx(std::span<const std::uint8_t> pixels, PcxShape shape,
                                   const std::array<std::uint8_t, 768>& palette) {
    std::vector<std::uint8_t> file(128, 0);
    // Low byte first: 639 is stored as 0x7F, 0x02.
    const auto put16 = [&file](std::size_t at, std::uint16_t v) {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    put16(8, 639);
    put16(10, shape.ymax);
    put16(12, 640);
    put16(14, shape.vertical_resolution);
    file[65] = 1;
    put16(66, 640);
    const auto coded = encode_runs(pixels);
    file.insert(file.end(), coded.begin(), coded.end());
    file.push_back(0x0C);
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

std::array<std::uint8_t, 768> test_palette(std::uint8_t seed) {
    std::array<std::uint8_t, 768> p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>((i * 4 + seed * 12) & 0xFC);
    return p;
}

std::vector<std::uint8_t> test_pixels(std::size_t count) {
    std::vector<std::uint8_t> pixels(count);
    for (std::size_t a = 0; a < count; ++a) {
        const std::size_t x = a % 640, y = a / 640;
        // Bands 50 pixels long (runs cross row ends), a gradient in the lower half.
        pixels[a] = y < 240 ? static_cast<std::uint8_t>(1 + (a / 50) % 250)
                            : static_cast<std::uint8_t>((x + y) & 0xFF);
    }
    return pixels;
}

std::vector<std::span<const std::uint8_t>> kit_chunks(std::span<const std::uint8_t> file) {
    std::vector<std::span<const std::uint8_t>> chunks;
    std::size_t at = 0;
    for (; file.size() - at >= 4096; at += 4096) chunks.push_back(file.subspan(at, 4096));
    // Pushed even when empty: 8,192 bytes give chunks of 4,096, 4,096 and 0.
    chunks.push_back(file.subspan(at));
    return chunks;
}

} // namespace zq::test
