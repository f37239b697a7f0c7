/*
 * Applies one named hardware setting, given as text, to a machine configuration. The name is
 * looked up in a table whose entries point to setter functions of one common shape; the setter
 * parses the value and writes a single field. Success returns nothing, while a failure returns a
 * sentence for the user and leaves the configuration as it was.
 */
#include "platform/machine_config.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace zq {

namespace {

using Reason = std::optional<std::string>;

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Decimal, or hex after 0x.
std::optional<std::uint32_t> number_up_to(std::string_view s, std::uint32_t most) {
    int base = 10;
    // A bare "0x" is too short for this test, so it is read as decimal and refused at the x.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // The whole text must be consumed: "12k" stops at the k and is refused, as are empty text and
    // a minus sign. Parsing in 64 bits lets 4294967296 be read correctly and then fail the limit
    // instead of wrapping to 0.
    if (error != std::errc{} || end != s.data() + s.size() || value > most) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The field is a template argument, so each switch becomes a plain function that fits the table's
// function pointer.
template <bool MachineConfig::*field>
Reason set_switch(MachineConfig& config, std::string_view name, std::string_view value) {
    if (value != "on" && value != "off")
        return std::string(name) + " must be on or off, not " + quoted(value);
    config.*field = value == "on";
    return std::nullopt;
}

Reason set_xms_kb(MachineConfig& config, std::string_view, std::string_view value) {
    const auto kb = number_up_to(value, 0xFFFF'FFFF);
    if (!kb) return "xms_kb must be a number of KB, not " + quoted(value);
    config.xms_free_kb = *kb;
    return std::nullopt;
}

Reason set_window_a(MachineConfig& config, std::string_view, std::string_view value) {
    const auto byte = number_up_to(value, 0xFF);
    if (!byte) return "window_a must be a byte (0 to 255 or 0x00 to 0xFF), not " + quoted(value);
    config.vesa_window_a_attributes = static_cast<std::uint8_t>(*byte);
    return std::nullopt;
}

struct ChipName {
    std::string_view name;
    SvgaChip chip;
};
// The message in set_chip() spells these names out again, so a new chip has to be added in both
// places.
constexpr std::array<ChipName, 7> chip_names{{
    {"none", SvgaChip::None},
    {"trident", SvgaChip::Trident},
    {"paradise", SvgaChip::Paradise},
    {"ahead", SvgaChip::Ahead},
    {"et4000", SvgaChip::TsengEt4000},
    {"et3000", SvgaChip::TsengEt3000},
    {"realtek", SvgaChip::Realtek},
}};

Reason set_chip(MachineConfig& config, std::string_view, std::string_view value) {
    const auto it = std::find_if(chip_names.begin(), chip_names.end(),
                                 [value](const ChipName& c) { return c.name == value; });
    if (it == chip_names.end())
        return "no chip " + quoted(value) +
               " (none, trident, paradise, ahead, et4000, et3000, realtek)";
    config.svga_chip = it->chip;
    return std::nullopt;
}

struct Setting {
    std::string_view name;
    Reason (*set)(MachineConfig& config, std::string_view name, std::string_view value);
};
// Matching is exact and case-sensitive. The name is passed on to the setter because set_switch()
// needs it for its message.
constexpr std::array<Setting, 9> settings{{
    {"vga", set_switch<&MachineConfig::vga_bios>},
    {"mouse", set_switch<&MachineConfig::mouse>},
    {"xms", set_switch<&MachineConfig::xms_driver>},
    {"vesa", set_switch<&MachineConfig::vesa>},
    {"gus", set_switch<&MachineConfig::ultrasound>},
    {"audio", set_switch<&MachineConfig::audio>},
    {"xms_kb", set_xms_kb},
    {"window_a", set_window_a},
    {"chip", set_chip},
}};

} // namespace

std::optional<std::string> apply_machine_setting(MachineConfig& config, std::string_view name,
                                                 std::string_view value) {
    const auto it = std::find_if(settings.begin(), settings.end(),
                                 [name](const Setting& s) { return s.name == name; });
    if (it == settings.end()) return "no machine setting " + quoted(name);
    return it->set(config, name, value);
}

} // namespace zq
