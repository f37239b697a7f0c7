#pragma once
// The colours of a whole DAC: 256 entries of red, green, blue, each 0 to 63.
#include <array>
#include <cstdint>

namespace zq {

using Palette = std::array<std::uint8_t, 768>;

} // namespace zq
