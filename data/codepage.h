/*
 * Converts between Unicode and the program's one-byte texts through two tables, indexed by byte,
 * that hold the character each byte shows. At run time, decode_utf8 and encode_char lead from
 * UTF-8 to bytes and byte_to_utf8 leads back. For texts in the source, cp437 and font_text run the
 * same two steps in the compiler through encode_text, so a character that the chosen page lacks
 * stops the build. The caller must name the right page, since a byte alone doesn't tell which one
 * it belongs to.
 */
#pragma once
// The two code pages of the program's texts: plain code page 437 for the text-mode screens, and the
// program font's own (Hungarian letters in place of some code page 437 letters, and a heavier
// style of some letters, written in UTF-8 as the mathematical bold letters), for the graphic
// screens.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Byte 00h stands for itself; 01h-1Fh and 7Fh are code page 437's symbols.
inline constexpr std::array<char32_t, 256> cp437_chars = {{
    U'\x0000', U'\x263A', U'\x263B', U'\x2665', U'\x2666', U'\x2663', U'\x2660', U'\x2022',
    U'\x25D8', U'\x25CB', U'\x25D9', U'\x2642', U'\x2640', U'\x266A', U'\x266B', U'\x263C',
    U'\x25BA', U'\x25C4', U'\x2195', U'\x203C', U'\x00B6', U'\x00A7', U'\x25AC', U'\x21A8',
    U'\x2191', U'\x2193', U'\x2192', U'\x2190', U'\x221F', U'\x2194', U'\x25B2', U'\x25BC',
    U'\x0020', U'\x0021', U'\x0022', U'\x0023', U'\x0024', U'\x0025', U'\x0026', U'\x0027',
    U'\x0028', U'\x0029', U'\x002A', U'\x002B', U'\x002C', U'\x002D', U'\x002E', U'\x002F',
    U'\x0030', U'\x0031', U'\x0032', U'\x0033', U'\x0034', U'\x0035', U'\x0036', U'\x0037',
    U'\x0038', U'\x0039', U'\x003A', U'\x003B', U'\x003C', U'\x003D', U'\x003E', U'\x003F',
    U'\x0040', U'\x0041', U'\x0042', U'\x0043', U'\x0044', U'\x0045', U'\x0046', U'\x0047',
    U'\x0048', U'\x0049', U'\x004A', U'\x004B', U'\x004C', U'\x004D', U'\x004E', U'\x004F',
    U'\x0050', U'\x0051', U'\x0052', U'\x0053', U'\x0054', U'\x0055', U'\x0056', U'\x0057',
    U'\x0058', U'\x0059', U'\x005A', U'\x005B', U'\x005C', U'\x005D', U'\x005E', U'\x005F',
    U'\x0060', U'\x0061', U'\x0062', U'\x0063', U'\x0064', U'\x0065', U'\x0066', U'\x0067',
    U'\x0068', U'\x0069', U'\x006A', U'\x006B', U'\x006C', U'\x006D', U'\x006E', U'\x006F',
    U'\x0070', U'\x0071', U'\x0072', U'\x0073', U'\x0074', U'\x0075', U'\x0076', U'\x0077',
    U'\x0078', U'\x0079', U'\x007A', U'\x007B', U'\x007C', U'\x007D', U'\x007E', U'\x2302',
    U'\x00C7', U'\x00FC', U'\x00E9', U'\x00E2', U'\x00E4', U'\x00E0', U'\x00E5', U'\x00E7',
    U'\x00EA', U'\x00EB', U'\x00E8', U'\x00EF', U'\x00EE', U'\x00EC', U'\x00C4', U'\x00C5',
    U'\x00C9', U'\x00E6', U'\x00C6', U'\x00F4', U'\x00F6', U'\x00F2', U'\x00FB', U'\x00F9',
    U'\x00FF', U'\x00D6', U'\x00DC', U'\x00A2', U'\x00A3', U'\x00A5', U'\x20A7', U'\x0192',
    U'\x00E1', U'\x00ED', U'\x00F3', U'\x00FA', U'\x00F1', U'\x00D1', U'\x00AA', U'\x00BA',
    U'\x00BF', U'\x2310', U'\x00AC', U'\x00BD', U'\x00BC', U'\x00A1', U'\x00AB', U'\x00BB',
    U'\x2591', U'\x2592', U'\x2593', U'\x2502', U'\x2524', U'\x2561', U'\x2562', U'\x2556',
    U'\x2555', U'\x2563', U'\x2551', U'\x2557', U'\x255D', U'\x255C', U'\x255B', U'\x2510',
    U'\x2514', U'\x2534', U'\x252C', U'\x251C', U'\x2500', U'\x253C', U'\x255E', U'\x255F',
    U'\x255A', U'\x2554', U'\x2569', U'\x2566', U'\x2560', U'\x2550', U'\x256C', U'\x2567',
    U'\x2568', U'\x2564', U'\x2565', U'\x2559', U'\x2558', U'\x2552', U'\x2553', U'\x256B',
    U'\x256A', U'\x2518', U'\x250C', U'\x2588', U'\x2584', U'\x258C', U'\x2590', U'\x2580',
    U'\x03B1', U'\x00DF', U'\x0393', U'\x03C0', U'\x03A3', U'\x03C3', U'\x00B5', U'\x03C4',
    U'\x03A6', U'\x0398', U'\x03A9', U'\x03B4', U'\x221E', U'\x03C6', U'\x03B5', U'\x2229',
    U'\x2261', U'\x00B1', U'\x2265', U'\x2264', U'\x2320', U'\x2321', U'\x00F7', U'\x2248',
    U'\x00B0', U'\x2219', U'\x00B7', U'\x221A', U'\x207F', U'\x00B2', U'\x25A0', U'\x00A0',
}};

// Differs from code page 437 in two groups: some accented letters between 8Dh and 9Dh, and the
// range E0h-F3h, which holds the heavier letters with Ő among them at E9h. Byte 93h, for example,
// is ô in code page 437 and ő here. A text encoded for one page therefore shows wrong letters on
// the other's screens.
inline constexpr std::array<char32_t, 256> font_chars = {{
    U'\x0000',     U'\x263A',     U'\x263B',     U'\x2665',     U'\x2666',     U'\x2663',
    U'\x2660',     U'\x2022',     U'\x25D8',     U'\x25CB',     U'\x25D9',     U'\x2642',
    U'\x2640',     U'\x266A',     U'\x266B',     U'\x263C',     U'\x25BA',     U'\x25C4',
    U'\x2195',     U'\x203C',     U'\x00B6',     U'\x00A7',     U'\x25AC',     U'\x21A8',
    U'\x2191',     U'\x2193',     U'\x2192',     U'\x2190',     U'\x221F',     U'\x2194',
    U'\x25B2',     U'\x25BC',     U'\x0020',     U'\x0021',     U'\x0022',     U'\x0023',
    U'\x0024',     U'\x0025',     U'\x0026',     U'\x0027',     U'\x0028',     U'\x0029',
    U'\x002A',     U'\x002B',     U'\x002C',     U'\x002D',     U'\x002E',     U'\x002F',
    U'\x0030',     U'\x0031',     U'\x0032',     U'\x0033',     U'\x0034',     U'\x0035',
    U'\x0036',     U'\x0037',     U'\x0038',     U'\x0039',     U'\x003A',     U'\x003B',
    U'\x003C',     U'\x003D',     U'\x003E',     U'\x003F',     U'\x0040',     U'\x0041',
    U'\x0042',     U'\x0043',     U'\x0044',     U'\x0045',     U'\x0046',     U'\x0047',
    U'\x0048',     U'\x0049',     U'\x004A',     U'\x004B',     U'\x004C',     U'\x004D',
    U'\x004E',     U'\x004F',     U'\x0050',     U'\x0051',     U'\x0052',     U'\x0053',
    U'\x0054',     U'\x0055',     U'\x0056',     U'\x0057',     U'\x0058',     U'\x0059',
    U'\x005A',     U'\x005B',     U'\x005C',     U'\x005D',     U'\x005E',     U'\x005F',
    U'\x0060',     U'\x0061',     U'\x0062',     U'\x0063',     U'\x0064',     U'\x0065',
    U'\x0066',     U'\x0067',     U'\x0068',     U'\x0069',     U'\x006A',     U'\x006B',
    U'\x006C',     U'\x006D',     U'\x006E',     U'\x006F',     U'\x0070',     U'\x0071',
    U'\x0072',     U'\x0073',     U'\x0074',     U'\x0075',     U'\x0076',     U'\x0077',
    U'\x0078',     U'\x0079',     U'\x007A',     U'\x007B',     U'\x007C',     U'\x007D',
    U'\x007E',     U'\x2302',     U'\x00C7',     U'\x00FC',     U'\x00E9',     U'\x00E2',
    U'\x00E4',     U'\x00E0',     U'\x00E5',     U'\x00E7',     U'\x00EA',     U'\x00EB',
    U'\x00E8',     U'\x00EF',     U'\x00EE',     U'\x00CD',     U'\x00C4',     U'\x00C1',
    U'\x00C9',     U'\x00E6',     U'\x00C6',     U'\x0151',     U'\x00F6',     U'\x00D3',
    U'\x0171',     U'\x00DA',     U'\x00FF',     U'\x00D6',     U'\x00DC',     U'\x00A2',
    U'\x00A3',     U'\x0170',     U'\x20A7',     U'\x0192',     U'\x00E1',     U'\x00ED',
    U'\x00F3',     U'\x00FA',     U'\x00F1',     U'\x00D1',     U'\x00AA',     U'\x00BA',
    U'\x00BF',     U'\x2310',     U'\x00AC',     U'\x00BD',     U'\x00BC',     U'\x00A1',
    U'\x00AB',     U'\x00BB',     U'\x2591',     U'\x2592',     U'\x2593',     U'\x2502',
    U'\x2524',     U'\x2561',     U'\x2562',     U'\x2556',     U'\x2555',     U'\x2563',
    U'\x2551',     U'\x2557',     U'\x255D',     U'\x255C',     U'\x255B',     U'\x2510',
    U'\x2514',     U'\x2534',     U'\x252C',     U'\x251C',     U'\x2500',     U'\x253C',
    U'\x255E',     U'\x255F',     U'\x255A',     U'\x2554',     U'\x2569',     U'\x2566',
    U'\x2560',     U'\x2550',     U'\x256C',     U'\x2567',     U'\x2568',     U'\x2564',
    U'\x2565',     U'\x2559',     U'\x2558',     U'\x2552',     U'\x2553',     U'\x256B',
    U'\x256A',     U'\x2518',     U'\x250C',     U'\x2588',     U'\x2584',     U'\x258C',
    U'\x2590',     U'\x2580',     U'\U0001D401', U'\U0001D405', U'\U0001D409', U'\U0001D40B',
    U'\U0001D40C', U'\U0001D413', U'\U0001D41A', U'\U0001D41C', U'\U0001D41D', U'\x0150',
    U'\U0001D41E', U'\U0001D420', U'\U0001D424', U'\U0001D425', U'\U0001D427', U'\U0001D428',
    U'\U0001D42B', U'\U0001D432', U'\U0001D433', U'\U0001D42E', U'\x2320',     U'\x2321',
    U'\x00F7',     U'\x2248',     U'\x00B0',     U'\x2219',     U'\x00B7',     U'\x221A',
    U'\x207F',     U'\x00B2',     U'\x25A0',     U'\x00A0',
}};

enum class CodePage { Cp437, Font };

// Returns a reference to the constant table, not a copy, so calling it for each character costs
// nothing much.
constexpr const std::array<char32_t, 256>& code_page_chars(CodePage page) {
    return page == CodePage::Cp437 ? cp437_chars : font_chars;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns nullopt on a malformed sequence.
constexpr std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& i) {
    // Plain char may be signed, which would make bytes from 80h up negative and spoil the
    // comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Read before any length check, so the caller must make sure that i is less than text.size().
    const unsigned char lead = byte(i);
    // How many continuation bytes follow, from the lead byte's high bits. A continuation byte in
    // the lead's place, or F8h and above, gives -1.
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // The sign is tested first, before `extra` is added to an unsigned index. The second test
    // refuses a sequence cut off by the end of the text. On failure i stays where it was, so a
    // caller that loops has to stop or step on by itself.
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 1Fh, 0Fh or 07h for one, two or three further bytes.
    // For ő, C5h 91h, the lead gives 5 and the next byte gives 11h, so 5 * 64 + 17 = 337, which is
    // U+0151.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

// The byte that shows c in the code page; control characters CR, LF, 1Ah and the "$" terminator
// map to themselves.
constexpr std::optional<std::uint8_t> encode_char(char32_t c, CodePage page) {
    // These are absent from the tables as characters, because the positions of CR, LF and 1Ah hold
    // symbols there; without this line they would have no encoding. The dollar sign needs no such
    // case, as both tables have it at its ASCII place.
    if (c == U'\r' || c == U'\n' || c == 0x1A || c == 0) return static_cast<std::uint8_t>(c);
    if (c == 0xA0) return 0xFF; // no-break space, code page 437's last byte
    const auto& chars = code_page_chars(page);
    // Searches the printable range first, as most text lies there. No character occurs in both
    // ranges, so the order affects only the time taken.
    for (std::size_t b = 0x20; b < 256; ++b)
        if (chars[b] == c) return static_cast<std::uint8_t>(b);
    // The symbols at 0Ah, 0Dh and 1Ah are found here too, but byte_to_utf8 gives those bytes back
    // as controls: → encodes to 1Ah and comes back as U+001A.
    for (std::size_t b = 1; b < 0x20; ++b)
        if (chars[b] == c) return static_cast<std::uint8_t>(b);
    // Reached by ő in code page 437, for example, and by a tab in either page, since byte 09h
    // stands for a symbol.
    return std::nullopt;
}

// UTF-8 of one byte of the code page; control bytes CR, LF and 1Ah come out as themselves.
inline std::string byte_to_utf8(std::uint8_t b, CodePage page) {
    // Byte 0 gives a string holding one NUL character, not an empty string, so a caller with a
    // NUL-terminated name must cut it beforehand.
    char32_t c = (b == '\r' || b == '\n' || b == 0x1A) ? b : code_page_chars(page)[b];
    if (b == 0xFF) c = 0xA0;
    std::string out;
    // The ranges are those of UTF-8's one- to four-byte forms, the reverse of decode_utf8: U+0151
    // gives C5h 91h, and the shade U+2592 gives E2h 96h 92h.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Only the font's heavier letters lie this high: bold a, U+1D41A, gives F0h 9Dh 90h 9Ah.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A compiled-in text after conversion: the bytes and how many of them are used.
template <std::size_t N>
struct CodedText {
    // N is the size of the UTF-8 literal with its NUL. A character takes at least one byte there
    // and exactly one here, so the text always fits, and the bytes after `size` stay zero.
    std::array<std::uint8_t, N> bytes{};
    std::size_t size = 0;
    constexpr std::basic_string_view<std::uint8_t> view() const { return {bytes.data(), size}; }
    constexpr const std::uint8_t* data() const { return bytes.data(); }
};

// Being consteval, it runs only in the compiler, so a throw that is reached becomes a compile
// error and never an exception at run time. "képernyő" has N = 11 and gives 8 bytes in the font's
// page, but doesn't compile for code page 437, which has no ő.
template <std::size_t N>
consteval CodedText<N> encode_text(const char (&utf8)[N], CodePage page) {
    CodedText<N> out;
    // Leaves out the literal's closing NUL, so the coded text has no terminator unless the literal
    // spells one out.
    std::string_view text(utf8, N - 1);
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = decode_utf8(text, i);
        if (!c) throw "malformed UTF-8 in a compiled-in text";
        auto b = encode_char(*c, page);
        if (!b) throw "a compiled-in text has a character that its code page lacks";
        out.bytes[out.size++] = *b;
    }
    return out;
}

// "Hová ..." as code page 437 bytes, for the text-mode screens.
template <std::size_t N>
consteval CodedText<N> cp437(const char (&utf8)[N]) {
    // The á of "Hová" becomes the single byte A0h.
    return encode_text(utf8, CodePage::Cp437);
}

// The same in the program font's code page, for the graphic screens.
template <std::size_t N>
consteval CodedText<N> font_text(const char (&utf8)[N]) {
    // Accepts ő, ű and the heavier letters, but refuses those that the font gave up for them, such
    // as ô and û.
    return encode_text(utf8, CodePage::Font);
}

} // namespace zq
