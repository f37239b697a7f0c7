#pragma once
// The one large buffer that texts, the intro picture and picture and background chunks pass
// through in turn. Its first bytes are never used: data always starts at offset 6.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zq {

using WorkBuffer = std::array<std::uint8_t, 65006>;
constexpr std::size_t work_data = 6;

} // namespace zq
