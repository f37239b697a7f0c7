/*
 * Cuts the title bytes at the first NUL, strips the spaces behind the name and puts the rest
 * through two gates: the 8.3 shape test, then the reserved-name lookup. Either gate throws
 * FatalError, so a name is returned only after passing both. The messages quote the bytes as they
 * stood before the stripping, escaped to printable ASCII.
 */
#include "frame/item_file_name.h"

#include "archive/reserved_names.h"
#include "common/fatal_error.h"

#include <algorithm>
#include <string_view>

namespace zq {

namespace {
constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;
// Printable ASCII that DOS does not take in a file name.
constexpr std::string_view refused = "\"*+,/:;<=>?[\\]| ";

bool plain_character(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 0x20 && b < 0x7F && refused.find(c) == std::string_view::npos;
}

bool plain_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    // Without a dot, npos makes this the whole name.
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    const bool dotted = dot != std::string_view::npos;
    // "README" and "A.B" pass; ".TXT" has no base, "README." a dot without extension, and "A.B.C"
    // a second dot, which plain_character alone would let through.
    return !base.empty() && base.size() <= base_length && extension.size() <= extension_length &&
           (!dotted || !extension.empty()) && extension.find('.') == std::string_view::npos &&
           std::all_of(base.begin(), base.end(), plain_character) &&
           std::all_of(extension.begin(), extension.end(), plain_character);
}

// The title's characters for the reason: printable ASCII as it is, anything else as \xHH.
std::string shown(std::string_view name) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        // Unsigned, so that byte 0x82 gives the indexes 8 and 2 below; a negative char would index
        // outside the table.
        const auto b = static_cast<unsigned char>(c);
        // A backslash is escaped too, as \x5C, so it can't be mistaken for the start of an escape.
        if (b >= 0x20 && b < 0x7F && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        }
    }
    return out;
}
} // namespace

std::string plain_item_file_name(const std::array<std::uint8_t, 13>& item_file_name) {
    const auto nul = std::find(item_file_name.begin(), item_file_name.end(), 0);
    std::string name(item_file_name.begin(), nul);
    const std::string as_written = name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!plain_name(name))
        throw FatalError{"the file row's title \"" + shown(as_written) +
                         "\" does not begin with a plain file name"};
    // Differs from the original: a row never writes over the program's own files or a device.
    if (const auto what = reserved_file_name(name))
        throw FatalError{"the file row's title \"" + shown(as_written) + "\" names " + *what +
                         ", which no file row may write"};
    return name;
}

} // namespace zq
