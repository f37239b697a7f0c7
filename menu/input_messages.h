#pragma once
// The input routine's console text, in code page 437 and "$"-ended for DOS function 09h.
#include "data/codepage.h"

namespace zq::input_messages {

// The first line ends in one space.
inline constexpr auto no_mouse = cp437("\r\nNincs egér! (Lehet, hogy van, de nem találom!) \r\n"
                                       "Használj MICROSOFT kompatibilis egeret!$");

} // namespace zq::input_messages
