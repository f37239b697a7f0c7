#pragma once
// The answers of the console's yes/no questions: "i"/"I" (igen) and "n"/"N" (nem).
#include <cstdint>

namespace zq {

constexpr bool is_yes(std::uint8_t c) {
    return c == 'i' || c == 'I';
}
constexpr bool is_no(std::uint8_t c) {
    return c == 'n' || c == 'N';
}

} // namespace zq
