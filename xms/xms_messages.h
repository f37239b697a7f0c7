#pragma once
// The console texts of the extended-memory set-up and fill, in code page 437, "$"-ended for DOS.
#include "data/codepage.h"

#include <cstdint>

namespace zq::xms_messages {

inline constexpr auto init_error = cp437("XMS init error!\r\n$");
inline constexpr auto init_ok = cp437("XMS init OK.\r\nXMS filling: $");
// Kept from the original: the amount named is not the one tested; the block is 302 KB.
inline constexpr auto not_enough =
    cp437("You have NO enough XMS!\r\n"
          "You must have at least 305 KByte free extended memory in one block!\r\n$");
// One mark per chunk of the background read: code page 437's "Θ".
inline constexpr std::uint8_t progress_mark = 0xE9;

} // namespace zq::xms_messages
