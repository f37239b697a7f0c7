#pragma once
// The one large buffer that texts, the intro picture, picture chunks and background chunks pass
// through in turn. Its first bytes are never used: every user's data starts at `work_data`.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zq {

using WorkBuffer = std::array<std::uint8_t, 65006>;
constexpr std::size_t work_data = 6;

} // namespace zq
