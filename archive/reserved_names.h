#pragma once
// The names that a file row may never give its file, whatever the case of their letters: the
// program's own files, and the DOS devices with or without an extension (DOS opens the device
// for "NUL.TXT" as for "NUL").
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// What the plain 8.3 name `name` would stand for ("the program file", "the DOS device CON");
// nothing for a name that a file row may use.
std::optional<std::string> reserved_file_name(std::string_view name);

} // namespace zq
