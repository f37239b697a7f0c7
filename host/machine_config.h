#pragma once
// The hardware that the emulated PC has: tests set it, the window uses the well-equipped default.
#include <cstdint>

namespace zq {

enum class SvgaChip : std::uint8_t {
    None,
    Trident,
    Paradise,
    Ahead,
    TsengEt4000,
    TsengEt3000,
    Realtek
};

struct MachineConfig {
    bool vga_bios = true;
    bool mouse = true;
    bool xms_driver = true;
    std::uint32_t xms_free_kb = 15 * 1024;
    SvgaChip svga_chip = SvgaChip::None;
    bool vesa = true;
    std::uint8_t vesa_window_a_attributes = 0x07; // present, readable, writable
    std::uint16_t vesa_window_granularity_kb = 64;
    bool ultrasound = true;
    bool audio = true;
};

} // namespace zq
