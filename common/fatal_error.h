#pragma once
// A fatal error of the graphic program: raised where it is found, caught by start_reader, which
// runs the quit path and then reports the reason. The reasons about files are worded alike.
#include "common/dos_error_text.h"

#include <string>
#include <string_view>

namespace zq {

struct FatalError {
    std::string reason;
};

// A DOS name as the user reads it: up to its NUL, in UTF-8.
std::string readable_name(std::string_view dos_name);

// "cannot open ZQ#49.EXE in the current directory: No such file or directory".
std::string in_current_directory(std::string_view what, std::string_view dos_name, DosError error);

} // namespace zq
