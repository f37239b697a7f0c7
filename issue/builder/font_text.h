#pragma once
// The builder's conversions from UTF-8 into the program font's code page: menu titles, articles,
// the music box's song line, and the check of a file row's name.
#include "archive/issue_data.h"
#include "issue/builder/file_io.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Why a text cannot be converted, and on which line (from 1).
struct TextFault {
    std::size_t line;
    std::string reason;
};

// The characters of a one-line text in the font's code page (no control characters), or the reason
// it has none.
struct EncodedLine {
    std::string bytes;
    std::optional<std::string> fault;
};
EncodedLine encode_font_line(std::string_view utf8);

// A title of at most 31 characters, padded with spaces. Throws IssueError naming `where`.
std::array<std::uint8_t, menu_title_length> encode_menu_title(std::string_view utf8,
                                                              const std::string& where);

struct ArticleText {
    Bytes bytes;                    // the converted text
    std::optional<TextFault> fault; // set when the text cannot be converted
};

// UTF-8 (LF or CR LF line ends) to the font's code page with CR LF line ends, and a closing 1Ah
// when `end_marker`. A leading byte-order mark is dropped.
ArticleText convert_article(std::span<const std::uint8_t> utf8, bool end_marker);

// The largest text that fits the reader's work buffer with its end marker.
inline constexpr std::size_t max_article_size = 64'999;

// "║ │ ■ ", the title, "from " at box column 29, the credit, "│ ║", and a closing 0.
inline constexpr std::size_t song_from_column = 29;
inline constexpr std::size_t song_title_column = 6;
inline constexpr std::size_t song_credit_column = song_from_column + 5;
inline constexpr std::size_t song_closing_column = song_line_length - 3;
inline constexpr std::size_t max_song_title = song_from_column - song_title_column - 1;
inline constexpr std::size_t max_song_credit = song_closing_column - song_credit_column - 1;
SongLine make_song_line(std::string_view title_utf8, std::string_view credit_utf8,
                        const std::string& where);

// The name under which the reader writes a file row: the title's first 12 characters less
// trailing spaces. Returns the reason when that is not a plain 8.3 file name, or names one of the
// program's own files or a DOS device.
std::optional<std::string>
file_row_name_fault(const std::array<std::uint8_t, menu_title_length>& title);
std::string file_row_name(const std::array<std::uint8_t, menu_title_length>& title);

// An article back in UTF-8 as it was written: LF line ends, no closing 1Ah.
std::string article_to_utf8(std::span<const std::uint8_t> text);

// UTF-8 of code-page bytes.
std::string font_bytes_to_utf8(std::span<const std::uint8_t> bytes);

} // namespace zq
