#pragma once
// The used bytes of a compiled-in text, as the platform calls take them.
#include "data/codepage.h"

#include <cstdint>
#include <span>

namespace zq {

template <std::size_t N>
constexpr std::span<const std::uint8_t> coded_bytes(const CodedText<N>& text) {
    return {text.data(), text.size};
}

} // namespace zq
