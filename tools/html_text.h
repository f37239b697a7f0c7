#pragma once
// The reader's font text in HTML. The font's heavy letters stand in UTF-8 as the mathematical bold
// letters; in a page they are set in <b>, and nothing else is added, so the page's text stays the
// text character for character.
#include <string>
#include <string_view>

namespace zq::tools {

// &, < and > as character references, for text.
std::string escaped_text(std::string_view text);
// Those and " and ', for a quoted attribute value.
std::string escaped_attribute(std::string_view value);

// A file name as a relative link to it: every byte but letters, digits and "-._~" percent-encoded,
// so that a DOS name's '#' or '%' stays part of the name.
std::string href_of_file(std::string_view name);

enum class HeavyLetters {
    AsWritten, // the mathematical bold letters, as `zq49 export` writes them
    Plain,     // the letters they embolden, which a screen reader or a search reads as words
};

// Escaped, with each run of heavy letters (and the spaces between them) in <b>…</b>.
std::string font_text_html(std::string_view utf8, HeavyLetters letters);

// The heavy letters as plain ones, for the places that take no markup (a page's title, alt text).
std::string plain_letters(std::string_view utf8);

} // namespace zq::tools
