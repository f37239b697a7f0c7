/*
 * Words the reasons that fatal errors carry, converting DOS names from code page 437 to UTF-8 on
 * the way.
 */
#include "common/fatal_error.h"

#include "data/codepage.h"

namespace zq {

std::string readable_name(std::string_view dos_name) {
    // Without a NUL, find gives npos and the whole name is kept.
    dos_name = dos_name.substr(0, dos_name.find('\0'));
    std::string text;
    for (const char c : dos_name)
        text += byte_to_utf8(static_cast<std::uint8_t>(c), CodePage::Cp437);
    return text;
}

std::string in_current_directory(std::string_view what, std::string_view dos_name, DosError error) {
    return std::string(what) + " " + readable_name(dos_name) +
           " in the current directory: " + dos_error_text(error);
}

} // namespace zq
