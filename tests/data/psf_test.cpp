/*
 * Builds PSF fonts of both versions in memory and checks what parse_psf makes of them. The append
 * helpers write little-endian numbers and recognisable glyphs, two builders assemble whole valid
 * files from these, and the first test looks glyphs up by character. Apart from an empty file and
 * a foreign one, the malformed cases are those same valid files with a byte or two changed or the
 * end cut off.
 */
#include "data/font/psf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Row 0 carries the index, so glyphs 0 to 255 all differ; the set last row makes a glyph that was
// read a byte off or cut short fail to match.
Glyph numbered_glyph(int g) {
    Glyph glyph{};
    glyph[0] = static_cast<std::uint8_t>(g);
    glyph[15] = 0x81;
    return glyph;
}

void append_glyphs(Bytes& file, int count) {
    for (int g = 0; g < count; ++g)
        for (std::uint8_t b : numbered_glyph(g)) file.push_back(b);
}

// Low byte first. The value must fit 16 bits, as the second push keeps only 8 bits of what
// remains; append_u32 masks its low half for that reason.
void append_u16(Bytes& file, unsigned v) {
    file.push_back(v & 0xFF);
    file.push_back(v >> 8);
}

void append_u32(Bytes& file, std::uint32_t v) {
    append_u16(file, v & 0xFFFF);
    append_u16(file, v >> 16);
}

// 256 glyphs; glyph 65 is drawn for 'A' and also stands in for U+0410, glyph 66 has a
// sequence (B + combining acute) after 'B', every other glyph has no character.
Bytes psf1_font() {
    Bytes file = {0x36, 0x04, 0x02, 16};
    append_glyphs(file, 256);
    for (int g = 0; g < 256; ++g) {
        if (g == 65) append_u16(file, 'A'), append_u16(file, 0x0410);
        if (g == 66)
            append_u16(file, 'B'), append_u16(file, 0xFFFE), append_u16(file, 'B'),
                append_u16(file, 0x0301);
        // A glyph without characters still needs its end mark, since entries belong to glyphs by
        // order alone.
        append_u16(file, 0xFFFF);
    }
    return file;
}

// Three glyphs: "ő", then "ű" with the sequence "u" + combining double acute, then nothing.
Bytes psf2_font() {
    Bytes file = {0x72, 0xB5, 0x4A, 0x86};
    // The 4 magic bytes and 7 fields of 4 bytes make up the 32 given as header size; the width
    // comes last, at offset 28.
    for (std::uint32_t field : {0u, 32u, 1u, 3u, 16u, 16u, 8u}) append_u32(file, field);
    append_glyphs(file, 3);
    for (std::uint8_t b : {0xC5, 0x91, 0xFF, 0xC5, 0xB1, 0xFE, 0x75, 0xCC, 0x8B, 0xFF, 0xFF})
        file.push_back(b);
    return file;
}

TEST(Psf, ReadsBothVersionsWithTheirUnicodeTables) {
    const PsfFont v1 = parse_psf(psf1_font());
    EXPECT_EQ(v1.glyphs.size(), 256u);
    EXPECT_EQ(v1.glyph_of(U'A'), numbered_glyph(65));
    EXPECT_EQ(v1.glyph_of(U'B'), numbered_glyph(66));
    EXPECT_FALSE(v1.glyph_of(U'\x0410')) << "a stand-in counts as the glyph's character";
    EXPECT_FALSE(v1.glyph_of(U'\x0301')) << "a sequence's part counts as a character";

    const PsfFont v2 = parse_psf(psf2_font());
    EXPECT_EQ(v2.glyphs.size(), 3u);
    EXPECT_EQ(v2.glyph_of(U'ő'), numbered_glyph(0));
    EXPECT_EQ(v2.glyph_of(U'ű'), numbered_glyph(1));
    EXPECT_FALSE(v2.glyph_of(U'u'));
}

TEST(Psf, RejectsMalformedFontsWithAReason) {
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    Bytes truncated = psf1_font();
    // Three bytes are the end mark of glyph 255 and half of the one for glyph 254.
    truncated.resize(truncated.size() - 3);
    Bytes short_cells = psf1_font();
    short_cells[3] = 14;
    Bytes no_table = psf1_font();
    no_table[2] = 0x00;
    Bytes wide = psf2_font();
    wide[28] = 9;
    Bytes bad_utf8 = psf2_font();
    // The table starts at 32 + 48 = 80, after header and glyphs. 0xC5 opens a two-byte character,
    // which 0x41 cannot continue.
    bad_utf8[32 + 3 * 16] = 0xC5;
    bad_utf8[32 + 3 * 16 + 1] = 0x41;
    const Case cases[] = {
        {"empty", {}, "neither"},
        {"not a font", {'G', 'I', 'F', '8', '9', 'a'}, "neither"},
        {"truncated table", truncated, "ends early"},
        {"8x14 cells", short_cells, "not 8x16"},
        {"no Unicode table", no_table, "no Unicode table"},
        {"9 pixels wide", wide, "not 8x16"},
        {"bad UTF-8", bad_utf8, "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse_psf(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace zq
