/*
 * Turns UTF-8 font text into HTML, attribute values, links or plain letters. Both functions that
 * treat heavy letters walk the text with each_character and test each code point with
 * plain_of_heavy. Text bound for a page goes through append_escaped, but plain_letters escapes
 * nothing, so its callers must do that themselves before using the result in HTML.
 */
#include "tools/html_text.h"

#include "data/codepage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>

namespace zq::tools {

namespace {

constexpr char32_t bold_capital_a = 0x1D400;
constexpr char32_t bold_small_a = 0x1D41A;
constexpr char32_t bold_small_z = 0x1D433;

struct Reference {
    char character;
    std::string_view written;
};
// The order matters: text takes only the first three, so the two quotes must stay last.
constexpr std::array references{Reference{'&', "&amp;"}, Reference{'<', "&lt;"},
                                Reference{'>', "&gt;"}, Reference{'"', "&quot;"},
                                Reference{'\'', "&#39;"}};

std::optional<char> plain_of_heavy(char32_t c) {
    // Capitals and small letters form one unbroken range of 52: 0x1D402 gives C, and 0x1D41B gives
    // b.
    if (c < bold_capital_a || c > bold_small_z) return std::nullopt;
    return static_cast<char>(c < bold_small_a ? 'A' + (c - bold_capital_a)
                                              : 'a' + (c - bold_small_a));
}

// Text needs the first three; a quoted attribute value all five.
constexpr std::size_t text_references = 3;

void append_escaped(
    std::string& out, std::string_view text,
    std::span<const Reference> taken = std::span(references).first(text_references)) {
    // Each input character is looked at once, so the ampersand of a reference just added is not
    // escaped again. Text that is already escaped would be escaped a second time.
    for (const char c : text) {
        const auto reference = std::find_if(taken.begin(), taken.end(),
                                            [c](const Reference& r) { return r.character == c; });
        if (reference != taken.end())
            out += reference->written;
        else
            out += c;
    }
}

// The text a character at a time, each as its UTF-8 bytes with its code point; a byte that starts
// no valid sequence passes on its own.
template <typename Take>
void each_character(std::string_view utf8, Take take) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const auto c = decode_utf8(utf8, i);
        // Steps over the bad byte so that the loop goes on. Its code point is given as 0, which is
        // no heavy letter, and the byte itself is kept.
        if (!c) ++i;
        take(utf8.substr(start, i - start), c.value_or(0));
    }
}

// A space or an ASCII punctuation mark between two heavy letters stays inside their <b>, so that
// "rock'n'roll" is one run.
bool joins_heavy_letters(std::string_view bytes) {
    // The size test leaves out multi-byte characters, and the cast keeps a byte above 127 from
    // reaching ispunct as a negative number.
    return bytes.size() == 1 &&
           (bytes[0] == ' ' || std::ispunct(static_cast<unsigned char>(bytes[0])));
}

} // namespace

std::string escaped_text(std::string_view text) {
    std::string out;
    append_escaped(out, text);
    return out;
}

std::string escaped_attribute(std::string_view value) {
    std::string out;
    append_escaped(out, value, references);
    return out;
}

std::string href_of_file(std::string_view name) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) != 0 || std::string_view("-._~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            // Two hex digits, high half first: # is 0x23 and becomes %23. A multi-byte character
            // becomes one such group for each byte.
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string font_text_html(std::string_view utf8, HeavyLetters letters) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    bool bold = false;
    std::string held; // after a heavy letter: inside <b> if another follows
    each_character(utf8, [&](std::string_view bytes, char32_t c) {
        const auto plain = plain_of_heavy(c);
        // Whether the mark belongs inside the bold run is known only at the next character, so it
        // waits in held.
        if (bold && !plain && joins_heavy_letters(bytes)) {
            append_escaped(held, bytes);
            return;
        }
        // The closing tag goes out before the held marks. After a heavy A, a comma and a space, a
        // plain b thus puts both marks outside the run, while a heavy B skips this line and keeps
        // them inside.
        if (bold && !plain) out += "</b>";
        out += held;
        held.clear();
        if (!bold && plain) out += "<b>";
        bold = plain.has_value();
        if (plain && letters == HeavyLetters::Plain)
            out += *plain;
        else
            append_escaped(out, bytes);
    });
    if (bold) out += "</b>";
    // Marks still held at the end had no heavy letter after them, so they follow the closing tag.
    return out + held;
}

std::string plain_letters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    each_character(utf8, [&](std::string_view bytes, char32_t c) {
        if (const auto plain = plain_of_heavy(c))
            out += *plain;
        else
            out += bytes;
    });
    return out;
}

} // namespace zq::tools
