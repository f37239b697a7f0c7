/*
 * Turns the bytes of a PSF1 or PSF2 file into glyph bitmaps and a map from character to glyph
 * number. The magic bytes choose the parser, which checks the header, copies the glyphs and then
 * walks the Unicode table behind them, one entry per glyph in glyph order. Field and table reads
 * go through a bounds-checked reader, so a truncated file ends in an exception.
 */
#include "data/font/psf.h"

#include "data/codepage.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace zq {

namespace {

constexpr std::uint8_t psf1_magic[] = {0x36, 0x04};
constexpr std::uint8_t psf2_magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t psf1_512_glyphs = 0x01;
constexpr std::uint8_t psf1_has_table = 0x02;
constexpr std::uint8_t psf1_has_sequences = 0x04;
constexpr std::uint32_t psf2_has_table = 0x01;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;
constexpr std::uint16_t psf1_glyph_end = 0xFFFF;
constexpr std::uint8_t psf2_sequence_start = 0xFE;
constexpr std::uint8_t psf2_glyph_end = 0xFF;

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("bad PSF font: " + why);
}

// Bounds-checked little-endian reads over the file.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> file) : file_(file) {}
    std::size_t size() const { return file_.size(); }
    std::uint8_t byte(std::size_t at) const {
        if (at >= file_.size()) fail("the file ends early");
        return file_[at];
    }
    std::uint16_t u16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const {
        // The upper half is widened to unsigned before the shift; as a plain int, a half of 0x8000
        // or more would run into the sign bit.
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }
    bool starts_with(std::span<const std::uint8_t> magic) const {
        if (file_.size() < magic.size()) return false;
        for (std::size_t i = 0; i < magic.size(); ++i)
            if (file_[i] != magic[i]) return false;
        return true;
    }

  private:
    std::span<const std::uint8_t> file_;
};

void check_cell(std::uint32_t width, std::uint32_t height) {
    if (width != 8 || height != glyph_rows)
        fail("the glyphs are " + std::to_string(width) + "x" + std::to_string(height) +
             " pixels, not 8x16");
}

void read_glyphs(const Reader& in, std::size_t at, std::size_t count, PsfFont& font) {
    // Checked before the resize, so a header that claims too many glyphs fails before memory is
    // set aside for them.
    if (at + count * glyph_rows > in.size()) fail("the file ends inside the glyphs");
    font.glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g)
        for (int r = 0; r < glyph_rows; ++r) font.glyphs[g][r] = in.byte(at + g * glyph_rows + r);
}

// A glyph's first listed character is the one it was drawn for.
void add_own(PsfFont& font, std::size_t glyph, const std::vector<char32_t>& chars) {
    // emplace keeps an existing entry, so when two glyphs list the same first character, the
    // lower-numbered one wins. A glyph without single characters is stored but cannot be looked
    // up.
    if (!chars.empty()) font.own_glyph.emplace(chars.front(), glyph);
}

PsfFont parse_psf1(const Reader& in) {
    const std::uint8_t mode = in.byte(2);
    // The PSF1 header stores only the height; the width is 8 by definition.
    check_cell(8, in.byte(3));
    if (!(mode & (psf1_has_table | psf1_has_sequences))) fail("there is no Unicode table");
    const std::size_t count = mode & psf1_512_glyphs ? 512 : 256;
    PsfFont font;
    read_glyphs(in, 4, count, font);
    std::size_t at = 4 + count * glyph_rows;
    for (std::size_t g = 0; g < count; ++g) {
        std::vector<char32_t> chars;
        bool in_sequences = false;
        // Values after the first sequence mark spell combined characters and are skipped up to the
        // end mark: 0x0041, 0xFFFE, 0x0041, 0x0301, 0xFFFF yields just 'A'.
        for (;; at += 2) {
            const std::uint16_t v = in.u16(at);
            if (v == psf1_glyph_end) break;
            if (v == psf1_sequence_start)
                in_sequences = true;
            else if (!in_sequences)
                chars.push_back(v);
        }
        // The break bypasses the loop's own step, so the end mark is passed here; otherwise the
        // next glyph would read it as an empty entry.
        at += 2;
        add_own(font, g, chars);
    }
    return font;
}

PsfFont parse_psf2(const Reader& in) {
    const std::uint32_t header_size = in.u32(8);
    const std::uint32_t flags = in.u32(12);
    const std::uint32_t count = in.u32(16);
    const std::uint32_t glyph_bytes = in.u32(20);
    // The header holds the height before the width, hence the reversed offsets.
    check_cell(in.u32(28), in.u32(24));
    // The fields read here reach up to byte 31, and the glyphs start at header_size, so a longer
    // header is simply stepped over.
    if (header_size < 32) fail("the header is too short");
    if (glyph_bytes != glyph_rows) fail("the glyph size does not match 8x16 pixels");
    if (!(flags & psf2_has_table)) fail("there is no Unicode table");
    if (count == 0 || count > 65536) fail("the glyph count " + std::to_string(count) + " is wrong");
    PsfFont font;
    read_glyphs(in, header_size, count, font);
    std::size_t at = header_size + std::size_t{count} * glyph_rows;
    for (std::size_t g = 0; g < count; ++g) {
        std::string entry;
        // The bytes 0xFE and 0xFF never occur in UTF-8, so both marks can be found before
        // decoding.
        for (; in.byte(at) != psf2_glyph_end; ++at) entry += static_cast<char>(in.byte(at));
        ++at;
        // Without a sequence mark, find gives npos and substr keeps the whole entry.
        const std::string_view singles =
            std::string_view(entry).substr(0, entry.find(static_cast<char>(psf2_sequence_start)));
        std::vector<char32_t> chars;
        for (std::size_t i = 0; i < singles.size();) {
            // The loop has no step of its own and relies on this call to move i forward.
            const auto c = decode_utf8(singles, i);
            if (!c) fail("the Unicode table of glyph " + std::to_string(g) + " is not UTF-8");
            chars.push_back(*c);
        }
        add_own(font, g, chars);
    }
    return font;
}

} // namespace

std::optional<Glyph> PsfFont::glyph_of(char32_t c) const {
    // A character listed only as a later mapping is not found here, which lets the caller go on to
    // another font.
    const auto found = own_glyph.find(c);
    if (found == own_glyph.end()) return std::nullopt;
    return glyphs[found->second];
}

PsfFont parse_psf(std::span<const std::uint8_t> file) {
    const Reader in(file);
    if (in.starts_with(psf2_magic)) return parse_psf2(in);
    if (in.starts_with(psf1_magic)) return parse_psf1(in);
    fail("neither a PSF1 nor a PSF2 file");
}

} // namespace zq
