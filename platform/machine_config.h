#pragma once
// The hardware that the emulated PC has: tests set it, the window uses the well-equipped default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// One setting by name, as a test script's `machine NAME=VALUE` line gives it: vga, mouse, xms,
// vesa, gus, audio = on|off; xms_kb = free KB; chip = none|trident|paradise|ahead|et4000|et3000|
// realtek; window_a = attribute byte (decimal or 0x hex). The reason when the name or the value
// is not one the machine knows.
std::optional<std::string> apply_machine_setting(MachineConfig& config, std::string_view name,
                                                 std::string_view value);

} // namespace zq
