#pragma once
// A failure that ends the program through its quit path; the reason is printed afterwards.
#include <string>

namespace zq {

struct FatalError {
    std::string reason;
};

} // namespace zq
