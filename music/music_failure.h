#pragma once
// The reasons that the music's fatal errors carry, worded like the rest of the program's.
#include "platform/dos_result.h"
#include "platform/fatal_error.h"

#include <string>
#include <string_view>

namespace zq {

[[noreturn]] inline void music_file_failure(std::string_view what, std::string_view name,
                                            DosError error) {
    throw FatalError{std::string(what) + " " + std::string(name) +
                     " in the current directory: " + dos_error_text(error)};
}

} // namespace zq
