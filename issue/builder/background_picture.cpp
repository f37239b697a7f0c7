#include "issue/builder/background_picture.h"

#include "issue/builder/issue_error.h"

#include <cstdio>
#include <string_view>

namespace zq {

namespace {

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
int be16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] << 8 | b[at + 1];
}

struct ChunkHeader {
    std::size_t at;
    std::string_view id;
    std::uint32_t length;
};
constexpr std::array<ChunkHeader, 4> background_chunks{{
    {0, "FORM", background_file_size - 8},
    {12, "BMHD", 20},
    {40, "CMAP", 768},
    {816, "BODY", background_width* background_height},
}};

struct HeaderField {
    std::size_t at;
    int bytes;
    int value;
    const char* name;
};
// BMHD, as the reader takes it for granted.
constexpr std::array<HeaderField, 13> bmhd_fields{{
    {20, 2, 640, "width"},
    {22, 2, 480, "height"},
    {24, 2, 0, "x origin"},
    {26, 2, 0, "y origin"},
    {28, 1, 8, "planes"},
    {29, 1, 0, "masking"},
    {30, 1, 0, "compression"},
    {31, 1, 0, "pad byte"},
    {32, 2, 0, "transparent colour"},
    {34, 1, 1, "x aspect"},
    {35, 1, 1, "y aspect"},
    {36, 2, 640, "page width"},
    {38, 2, 480, "page height"},
}};

std::string hex_byte(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", v);
    return text;
}

} // namespace

Palette check_background(std::span<const std::uint8_t> file, const std::string& where) {
    const auto fail = [&](const std::string& reason) { throw IssueError(where, reason); };
    if (file.size() != background_file_size)
        fail("background is " + std::to_string(file.size()) + " bytes, an IFF PBM of 640×480 " +
             "laid out for the reader is exactly " + std::to_string(background_file_size));
    for (const auto& chunk : background_chunks) {
        const std::string_view id(reinterpret_cast<const char*>(file.data()) + chunk.at, 4);
        if (id != chunk.id)
            fail("background needs chunk \"" + std::string(chunk.id) + "\" at byte " +
                 std::to_string(chunk.at) + ", found \"" + std::string(id) + "\"");
        if (be32(file, chunk.at + 4) != chunk.length)
            fail("background chunk " + std::string(chunk.id) + " has length " +
                 std::to_string(be32(file, chunk.at + 4)) + ", " + std::to_string(chunk.length) +
                 " needed");
    }
    if (std::string_view(reinterpret_cast<const char*>(file.data()) + 8, 4) != "PBM ")
        fail("background is not an IFF PBM (no \"PBM \" form type at byte 8)");
    for (const auto& field : bmhd_fields) {
        const int value = field.bytes == 2 ? be16(file, field.at) : file[field.at];
        if (value != field.value)
            fail("background BMHD " + std::string(field.name) + " is " + std::to_string(value) +
                 ", " + std::to_string(field.value) + " needed");
    }

    Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(file[background_cmap_at + i] / 4);
    for (const auto& need : background_palette_requirements) {
        const auto* entry = &palette[need.index * 3];
        if (entry[0] != need.rgb[0] || entry[1] != need.rgb[1] || entry[2] != need.rgb[2])
            fail("background palette entry " + hex_byte(need.index) + " is (" +
                 std::to_string(entry[0]) + "," + std::to_string(entry[1]) + "," +
                 std::to_string(entry[2]) + ") on the six-bit scale, (" +
                 std::to_string(need.rgb[0]) + "," + std::to_string(need.rgb[1]) + "," +
                 std::to_string(need.rgb[2]) + ") needed");
    }

    // Each button is lit through its own colour: it must show inside its box and nowhere else.
    const auto pixels = file.subspan(background_body_at);
    std::array<bool, button_boxes.size()> seen{};
    for (std::size_t y = 0; y < background_height; ++y) {
        for (std::size_t x = 0; x < background_width; ++x) {
            const std::uint8_t c = pixels[y * background_width + x];
            if (c < first_button_colour || c >= first_button_colour + button_boxes.size()) continue;
            const std::size_t n = c - first_button_colour;
            const auto& box = button_boxes[n];
            const bool inside = int(y) >= button_box_y0 && int(y) <= button_box_y1 &&
                                int(x) >= box.x0 && int(x) <= box.x1;
            if (!inside)
                fail("background uses button " + std::to_string(n + 1) + "'s colour " +
                     std::to_string(c) + " at (" + std::to_string(x) + "," + std::to_string(y) +
                     "), outside its box");
            seen[n] = true;
        }
    }
    for (std::size_t n = 0; n < seen.size(); ++n)
        if (!seen[n])
            fail("background has no pixel of colour " + std::to_string(first_button_colour + n) +
                 " in button " + std::to_string(n + 1) + "'s box");
    return palette;
}

} // namespace zq
