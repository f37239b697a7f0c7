#pragma once
// A fatal error of the graphic program: raised where it is found, caught by start_reader, which
// runs the quit path and then reports the reason.
#include "platform/dos_result.h"

#include <string>
#include <string_view>

namespace zq {

struct FatalError {
    std::string reason;
};

// What a DOS error code means, worded as the host's system would word it.
inline std::string dos_error_text(DosError error) {
    switch (error) {
    case DosError::FileNotFound:
    case DosError::PathNotFound:
        return "No such file or directory";
    case DosError::AccessDenied:
        return "Permission denied";
    case DosError::TooManyOpenFiles:
        return "Too many open files";
    case DosError::InvalidHandle:
        return "Bad file descriptor";
    case DosError::SeekError:
        return "Invalid seek";
    default:
        return "DOS error " + std::to_string(static_cast<unsigned>(error));
    }
}

} // namespace zq
