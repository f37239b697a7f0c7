#pragma once
// Builds the program font and the text-mode font from console fonts.
#include "data/font/psf.h"

#include <array>
#include <cstdint>
#include <span>

namespace zq {

using FontBytes = std::array<std::uint8_t, 256 * glyph_rows>;

struct FontTables {
    FontBytes program;   // the program font's code page, heavy letters included
    FontBytes text_mode; // plain code page 437
};

// `sources` in order of preference: a character comes from the first font drawn for it. Throws
// std::runtime_error naming the character when no source has it.
FontTables build_font_tables(std::span<const PsfFont> sources);

} // namespace zq
