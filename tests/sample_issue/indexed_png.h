#pragma once
// A shot written by the scripted host, read back with its own colour indexes, so that text can be
// read off it by the ink of one palette entry.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zq::test {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;        // indexes, row after row
    std::array<std::uint8_t, 768> palette{}; // 8-bit red, green, blue

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Throws std::runtime_error naming the file when it is not an 8-bit palette PNG.
IndexedPicture read_indexed_png(const std::filesystem::path& file);

} // namespace zq::test
