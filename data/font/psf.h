#pragma once
// Console fonts in the PSF formats (version 1 and 2) with their Unicode tables.
#include "data/font/glyph.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace zq {

struct PsfFont {
    std::vector<Glyph> glyphs;
    // Each character with the glyph whose first mapping it is. Later mappings of a glyph are often
    // stand-ins (a double line drawn as a single one), so they are not listed.
    std::map<char32_t, std::size_t> own_glyph;

    std::optional<Glyph> glyph_of(char32_t c) const;
};

// Parses a decompressed PSF file; throws std::runtime_error when it is not a well-formed 8×16 font
// with a Unicode table.
PsfFont parse_psf(std::span<const std::uint8_t> file);

} // namespace zq
