#pragma once
// What each platform call costs in emulated time. The figures make the program's own pacing come
// out as on the machines it was written for: a fade of 64 steps × 256 DAC entries (65,536 port
// writes and 16,384 five-iteration pauses) lasts about half a second, and the 64,000-iteration
// pause of the extended-memory set-up is a short visible moment.
#include "host/host.h"

namespace zq::costs {

using host::microseconds;
using host::milliseconds;
using host::Nanos;

// VGA registers: one port access, read or write.
inline constexpr Nanos port_access = 6 * microseconds;
// One iteration of an empty counting loop.
inline constexpr Nanos spin_iteration = 1'250;
// Copying display memory in bulk (XMS moves into the window, BIOS scrolling), per byte.
inline constexpr Nanos display_byte = 100;

// Video BIOS: an ordinary call, one character of output, and a mode set (which clears memory).
inline constexpr Nanos bios_call = 20 * microseconds;
inline constexpr Nanos bios_character = 60 * microseconds;
inline constexpr Nanos mode_set = 12 * milliseconds;

// DOS: any call, plus each byte a file read or write moves, plus each byte of console text.
inline constexpr Nanos dos_call = 40 * microseconds;
inline constexpr Nanos dos_file_byte = 500;
inline constexpr Nanos dos_console_byte = 80 * microseconds;
// Reading or writing bytes of conventional memory through the arena, per byte.
inline constexpr Nanos arena_byte = 100;

// Mouse driver and keyboard BIOS calls, and a read of the keyboard controller's port.
inline constexpr Nanos mouse_call = 25 * microseconds;
inline constexpr Nanos keyboard_call = 10 * microseconds;
inline constexpr Nanos keyboard_port = 2 * microseconds;

// XMS driver: any call, plus each byte that a move copies.
inline constexpr Nanos xms_call = 30 * microseconds;
inline constexpr Nanos xms_move_byte = 100;

// The display-driver kit's chip probes (a few register reads and writes each).
inline constexpr Nanos chip_probe = 8 * port_access;

} // namespace zq::costs
