#pragma once
// The frame's console texts, in code page 437 and "$"-ended for DOS function 09h.
#include "data/codepage.h"

namespace zq::frame_messages {

// Two spaces before the file name of the text-mode reader.
inline constexpr auto no_vga = cp437("\r\nHová rejtetted el a VGA kártyád? Nem találom!!!\r\n"
                                     "Használd a karakteres olvasót:  ZADEDIDO.EXE\r\n$");

} // namespace zq::frame_messages
