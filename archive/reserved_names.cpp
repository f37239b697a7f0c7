/*
 * Looks a name up without regard to ASCII case, first whole against the program's own files, then
 * up to its first dot against the DOS devices; the first match supplies the description.
 */
#include "archive/reserved_names.h"

#include "archive/file_names.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {

struct ReservedName {
    std::string_view name;
    std::string_view what;
};

// Whole names, extension and all.
constexpr std::array<ReservedName, 4> program_files = {{
    {program_file_name, "the program file"},
    {player_snapshot_name, "the player's state file"},
    {intro_module_name, "the intro module"},
    {main_module_name, "the main module"},
}};

// Base names: a device answers whatever extension follows.
constexpr std::array<std::string_view, 23> devices = {
    "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3",
    "COM4", "COM5", "COM6", "COM7", "COM8",   "COM9", "LPT1", "LPT2",
    "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8", "LPT9",
};

// Folds only a to z, so the locale plays no part. Both ends are passed to the comparison, so "COM"
// does not match "COM1".
bool same_letters(std::string_view a, std::string_view b) {
    const auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

std::optional<std::string> reserved_file_name(std::string_view name) {
    for (const auto& file : program_files)
        if (same_letters(file.name, name)) return std::string(file.what);
    // Without a dot, find gives npos and substr keeps the whole name. "nul.txt" is cut to "nul"
    // and matches NUL, while "CONFIG.SYS" is cut to "CONFIG" and stays free.
    const std::string_view base = name.substr(0, name.find('.'));
    for (const auto device : devices)
        if (same_letters(device, base)) return "the DOS device " + std::string(device);
    return std::nullopt;
}

} // namespace zq
