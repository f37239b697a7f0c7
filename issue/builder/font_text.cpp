#include "issue/builder/font_text.h"

#include "archive/reserved_names.h"
#include "data/codepage.h"
#include "issue/builder/issue_error.h"

#include <algorithm>
#include <cstdio>

namespace zq {

namespace {

std::string code_point_name(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// CR, LF, 1Ah and 0 would end or break a line in the reader; they are never characters of a text.
std::optional<std::uint8_t> encode_font_char(char32_t c) {
    if (c == U'\r' || c == U'\n' || c == 0x1A || c == 0) return std::nullopt;
    return encode_char(c, CodePage::Font);
}

// decode_utf8, refusing what valid UTF-8 never holds: overlong forms, surrogates, values past
// U+10FFFF.
std::optional<char32_t> decode_strict(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    const auto c = decode_utf8(text, i);
    if (!c) return std::nullopt;
    const std::size_t length = i - start;
    const std::size_t shortest = *c < 0x80 ? 1 : *c < 0x800 ? 2 : *c < 0x10000 ? 3 : 4;
    if (length != shortest || (*c >= 0xD800 && *c <= 0xDFFF) || *c > 0x10FFFF) {
        i = start;
        return std::nullopt;
    }
    return c;
}

// A text as a message can quote it: control characters written as \xNN, so it stays one line.
std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string unencodable(char32_t c) {
    return "character " + code_point_name(c) + " is not in the program font's code page";
}

} // namespace

EncodedLine encode_font_line(std::string_view utf8) {
    EncodedLine out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = decode_strict(utf8, i);
        if (!c) return {{}, "malformed UTF-8 at byte " + std::to_string(i)};
        const auto b = encode_font_char(*c);
        if (!b) return {{}, unencodable(*c)};
        out.bytes += static_cast<char>(*b);
    }
    return out;
}

std::array<std::uint8_t, menu_title_length> encode_menu_title(std::string_view utf8,
                                                              const std::string& where) {
    const auto line = encode_font_line(utf8);
    if (line.fault) throw IssueError(where, "title " + quoted(utf8) + ": " + *line.fault);
    if (line.bytes.size() > menu_title_length)
        throw IssueError(where, "title " + quoted(utf8) + " has " +
                                    std::to_string(line.bytes.size()) +
                                    " characters, at most 31 fit");
    std::array<std::uint8_t, menu_title_length> title;
    title.fill(' ');
    std::copy(line.bytes.begin(), line.bytes.end(), title.begin());
    return title;
}

ArticleText convert_article(std::span<const std::uint8_t> utf8, bool end_marker) {
    std::string_view text(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ArticleText out;
    out.bytes.reserve(text.size() + 64);
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n' || text.substr(i).starts_with("\r\n")) {
            i += text[i] == '\n' ? 1 : 2;
            out.bytes.push_back('\r');
            out.bytes.push_back('\n');
            ++line;
            continue;
        }
        if (text[i] == '\r') {
            out.fault = TextFault{line, "a CR that is not followed by LF"};
            return out;
        }
        const auto c = decode_strict(text, i);
        if (!c) {
            out.fault = TextFault{line, "malformed UTF-8"};
            return out;
        }
        const auto b = encode_font_char(*c);
        if (!b) {
            out.fault = TextFault{line, unencodable(*c)};
            return out;
        }
        out.bytes.push_back(*b);
    }
    if (end_marker) out.bytes.push_back(0x1A);
    return out;
}

SongLine make_song_line(std::string_view title_utf8, std::string_view credit_utf8,
                        const std::string& where) {
    const auto part = [&](std::string_view utf8, std::size_t limit, const char* what) {
        auto line = encode_font_line(utf8);
        if (line.fault) throw IssueError(where, std::string(what) + ": " + *line.fault);
        if (line.bytes.size() > limit)
            throw IssueError(where, std::string(what) + " " + quoted(utf8) + " has " +
                                        std::to_string(line.bytes.size()) +
                                        " characters, at most " + std::to_string(limit) + " fit");
        return line.bytes;
    };
    const std::string title = part(title_utf8, max_song_title, "song title");
    const std::string credit = part(credit_utf8, max_song_credit, "song credit");
    const std::string opening = encode_font_line("║ │ ■ ").bytes;
    const std::string closing = encode_font_line("│ ║").bytes;

    SongLine out{};
    std::fill(out.begin(), out.end() - 1, ' ');
    std::copy(opening.begin(), opening.end(), out.begin());
    std::copy(title.begin(), title.end(), out.begin() + song_title_column);
    std::copy_n("from ", 5, out.begin() + song_from_column);
    std::copy(credit.begin(), credit.end(), out.begin() + song_credit_column);
    std::copy(closing.begin(), closing.end(), out.begin() + song_closing_column);
    out[song_line_length] = 0;
    return out;
}

namespace {

constexpr std::string_view dos_name_symbols = "!#$%&'()-@^_`{}~";

bool dos_name_char(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           dos_name_symbols.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string file_row_name(const std::array<std::uint8_t, menu_title_length>& title) {
    std::string name(title.begin(), title.begin() + 12);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::optional<std::string>
file_row_name_fault(const std::array<std::uint8_t, menu_title_length>& title) {
    const std::string name = file_row_name(title);
    const std::string shown = "\"" + font_bytes_to_utf8(as_bytes(name)) + "\"";
    if (name.empty()) return "the title's first 12 characters hold no file name";
    if (name.find_first_of("/\\:") != std::string::npos)
        return "file name " + shown + " has a directory or drive part";
    const auto dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto plain = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(),
                           [](char c) { return dos_name_char(static_cast<std::uint8_t>(c)); });
    };
    if (base.empty() || base.size() > 8 || extension.size() > 3 ||
        (dot != std::string::npos && extension.empty()) || !plain(base) || !plain(extension))
        return "file name " + shown +
               " (the title's first 12 characters) is not a plain 8.3 DOS file name";
    if (const auto what = reserved_file_name(name))
        return "file name " + shown + " names " + *what + ", which no file row may write";
    return std::nullopt;
}

std::string article_to_utf8(std::span<const std::uint8_t> text) {
    if (!text.empty() && text.back() == 0x1A) text = text.first(text.size() - 1);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += byte_to_utf8(text[i], CodePage::Font);
    }
    return out;
}

std::string font_bytes_to_utf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const auto b : bytes) out += byte_to_utf8(b, CodePage::Font);
    return out;
}

} // namespace zq
