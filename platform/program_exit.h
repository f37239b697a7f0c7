#pragma once
// DOS function 4Ch: the program ends. Thrown by the terminate call and caught by main alone.
#include <cstdint>

namespace zq {

struct ProgramExit {
    std::uint8_t code = 0;
};

} // namespace zq
