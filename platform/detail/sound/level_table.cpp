/*
 * Spreads the codes evenly over the table, rounding to the nearest: with 256 levels entry 2048
 * gets 2048 / 4095 × 255 = 127.53, so 128.
 */
#include "platform/detail/sound/level_table.h"

#include <algorithm>
#include <cmath>

namespace zq::sound {

namespace {
constexpr int last_entry = static_cast<int>(level_table_size) - 1;
} // namespace

void fill_level_table(LevelTable table, int levels) {
    const int top = std::clamp(levels, 2, 256) - 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double share = static_cast<double>(i) / last_entry;
        table[i] = static_cast<std::uint8_t>(std::lround(share * top));
    }
}

} // namespace zq::sound
