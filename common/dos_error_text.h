#pragma once
// DOS error codes in words, for the reasons that a fatal error carries.
#include "platform/dos_result.h"

#include <string>

namespace zq {

// "No such file or directory", "Access denied" …; an unknown code by its number.
std::string dos_error_text(DosError error);

} // namespace zq
