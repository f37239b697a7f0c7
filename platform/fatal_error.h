#pragma once
// A fatal error of the graphic program: raised where it is found, caught by start_reader, which
// runs the quit path and then reports the reason.
#include "platform/dos_error_text.h"

#include <string>

namespace zq {

struct FatalError {
    std::string reason;
};

} // namespace zq
