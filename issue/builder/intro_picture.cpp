/*
 * Accepts an intro picture only when it has the exact layout the intro relies on, and otherwise
 * throws IssueError with the first mismatch. The size is compared first, which keeps the header,
 * reserved-byte and palette reads that follow inside the file.
 */
#include "issue/builder/intro_picture.h"

#include "issue/builder/issue_error.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {

struct HeaderField {
    std::size_t at;
    int bytes;
    std::uint32_t value;
    const char* name;
};
// The values agree with each other: 320 × 200 pixels of 8 bits are 64,000 bytes, and the 800 bytes
// before the pixels bring the file to 64,800.
constexpr std::array<HeaderField, 8> pic_fields{{
    {0, 2, 0x9119, "magic"},
    {2, 2, 320, "width"},
    {4, 2, 200, "height"},
    {6, 2, 0, "x position"},
    {8, 2, 0, "y position"},
    {10, 1, 8, "bits per pixel"},
    {11, 1, 0, "compression"},
    {12, 4, 64'000, "image size"},
}};

std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Little-endian, so it starts at the last byte: 40h 01h gives 1 << 8 | 40h = 320.
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | b[at + k];
    return v;
}

} // namespace

void check_intro_picture(std::span<const std::uint8_t> file, const std::string& where) {
    const auto fail = [&](const std::string& reason) { throw IssueError(where, reason); };
    if (file.size() != intro_picture_size)
        fail("intro picture is " + std::to_string(file.size()) + " bytes, a 320×200 PIC is " +
             std::to_string(intro_picture_size));
    for (const auto& field : pic_fields) {
        const auto value = le(file, field.at, field.bytes);
        if (value != field.value)
            fail("PIC header " + std::string(field.name) + " is " + std::to_string(value) + ", " +
                 std::to_string(field.value) + " needed");
    }
    if (std::any_of(file.begin() + 16, file.begin() + intro_palette_at,
                    [](std::uint8_t b) { return b != 0; }))
        fail("PIC header's reserved bytes 16 to 31 are not zero");
    const auto palette = file.subspan(intro_palette_at, intro_pixels_at - intro_palette_at);
    const auto high =
        std::find_if(palette.begin(), palette.end(), [](std::uint8_t c) { return c > 63; });
    // The index reported counts from the palette's start: byte 3 is the first component of colour
    // 1, at file offset 35.
    if (high != palette.end())
        fail("PIC palette byte " + std::to_string(high - palette.begin()) + " is " +
             std::to_string(*high) + ", six-bit components (0 to 63) needed");
}

} // namespace zq
