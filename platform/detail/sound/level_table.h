#pragma once
// The table through which a software mixer's sum becomes the code its output device takes: 8-bit
// samples for a DAC or a Sound Blaster, a pulse width for the PC speaker. Loud sums clip at the
// ends of the table as they did on the cards.
#include "platform/detail/sound/rounding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zq::sound {

inline constexpr std::size_t level_table_size = 4096;
using LevelTable = std::span<std::uint8_t, level_table_size>;
using ConstLevelTable = std::span<const std::uint8_t, level_table_size>;

// Entry i stands for the sum (i − 2048) / 2048 and holds a code from 0 to levels − 1 (levels from
// 2 to 256).
void fill_level_table(LevelTable table, int levels);

// The entry for a sum of nominal range ±1.
inline std::size_t level_index(float sum) {
    constexpr float half_table = static_cast<float>(level_table_size / 2);
    constexpr long last_entry = static_cast<long>(level_table_size) - 1;
    return static_cast<std::size_t>(
        std::clamp(rounded(sum * half_table + half_table), 0L, last_entry));
}

// The code that silence gives.
inline std::uint8_t silent_code(ConstLevelTable table) {
    return table[level_table_size / 2];
}

} // namespace zq::sound
