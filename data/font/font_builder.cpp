/*
 * Fills two tables of 256 glyphs by taking the character that a code page table gives for each
 * code and fetching its bitmap from the parsed console fonts. Both tables share one lookup, which
 * tries the fonts in order, then a substitute character, and throws when neither is drawn. The
 * program table also restyles some letters after the lookup.
 */
#include "data/font/font_builder.h"

#include "data/codepage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zq {

namespace {

struct StandIn {
    char32_t wanted;
    char32_t drawn_as;
};

// Characters of code page 437 that the console fonts draw only under another name.
constexpr StandIn stand_ins[] = {
    {U'\x25BA', U'\x25B6'}, // ► as ▶
    {U'\x25C4', U'\x25C0'}, // ◄ as ◀
    {U'\x00A0', U' '},      // no-break space as space
};

// The program font's heavy letters are written as the mathematical bold letters.
constexpr char32_t bold_capital_a = 0x1D400;
constexpr char32_t bold_small_a = 0x1D41A;
constexpr char32_t bold_small_z = 0x1D433;

// Plain capitals keep to rows 2 to 11, so a tail below the letter (Q's) moves up into row 11.
constexpr int capital_last_row = 11;

std::string hex(unsigned value, int digits) {
    std::string out(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = "0123456789ABCDEF"[value & 0xF];
    return out;
}

// Each alphabet is one unbroken run, capitals first, so an offset is enough: 0x1D41B is one past
// the bold small a and gives 'b'.
std::optional<char32_t> plain_of_bold(char32_t c) {
    if (c < bold_capital_a || c > bold_small_z) return std::nullopt;
    return c < bold_small_a ? U'A' + (c - bold_capital_a) : U'a' + (c - bold_small_a);
}

std::optional<Glyph> glyph_in(std::span<const PsfFont> sources, char32_t c) {
    for (const PsfFont& font : sources)
        if (auto glyph = font.glyph_of(c)) return glyph;
    return std::nullopt;
}

Glyph find_glyph(std::span<const PsfFont> sources, char32_t c, int code) {
    if (auto glyph = glyph_in(sources, c)) return *glyph;
    // Reached only when no font draws the character itself, so a real glyph in the last font beats
    // a substitute in the first.
    const auto stand_in = std::ranges::find(stand_ins, c, &StandIn::wanted);
    if (stand_in != std::end(stand_ins))
        if (auto glyph = glyph_in(sources, stand_in->drawn_as)) return *glyph;
    throw std::runtime_error("no console font has a glyph for U+" + hex(c, c > 0xFFFF ? 5 : 4) +
                             " (code " + hex(code, 2) + "h)");
}

Glyph program_glyph(std::span<const PsfFont> sources, int code) {
    const char32_t c = font_chars[code];
    // A zero entry means the code has no character; its glyph stays blank instead of raising an
    // error.
    if (c == 0) return {};
    if (auto plain = plain_of_bold(c)) return embolden(find_glyph(sources, *plain, code));
    const Glyph glyph = find_glyph(sources, c, code);
    // Bold capitals have already returned above, so only plain ones are folded.
    return c >= U'A' && c <= U'Z' ? fold_below(glyph, capital_last_row) : glyph;
}

Glyph text_mode_glyph(std::span<const PsfFont> sources, int code) {
    const char32_t c = cp437_chars[code];
    return c == 0 ? Glyph{} : find_glyph(sources, c, code);
}

void put(FontBytes& font, int code, const Glyph& glyph) {
    std::ranges::copy(glyph, font.begin() + code * glyph_rows);
}

} // namespace

FontTables build_font_tables(std::span<const PsfFont> sources) {
    FontTables tables{};
    for (int code = 0; code < 256; ++code) {
        put(tables.program, code, program_glyph(sources, code));
        put(tables.text_mode, code, text_mode_glyph(sources, code));
    }
    return tables;
}

} // namespace zq
