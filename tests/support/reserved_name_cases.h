#pragma once
// The names a file row may not give its file, as a manifest or a table might spell them, with
// what the reason says they are; and near misses that are plain names all the same.
#include <array>
#include <string_view>

namespace zq::test {

struct ReservedNameCase {
    std::string_view name;
    std::string_view what;
};

inline constexpr std::array<ReservedNameCase, 14> reserved_name_cases = {{
    {"ZQ#49.EXE", "the program file"},
    {"zq#49.exe", "the program file"},
    {"$$$$ZQ49.TMP", "the player's state file"},
    {"PELBRAXO.MOD", "the intro module"},
    {"Zq#49_1.mOd", "the main module"},
    {"CON", "the DOS device CON"},
    {"con.txt", "the DOS device CON"},
    {"PRN.DOC", "the DOS device PRN"},
    {"AUX", "the DOS device AUX"},
    {"NUL.$$$", "the DOS device NUL"},
    {"COM1", "the DOS device COM1"},
    {"com9.x", "the DOS device COM9"},
    {"LPT1.TXT", "the DOS device LPT1"},
    {"Clock$", "the DOS device CLOCK$"},
}};

inline constexpr std::array<std::string_view, 9> near_miss_names = {
    "ZQ#49.EX", "ZQ#49.EXX", "ZQ49.EXE", "CONSOLE",     "NULL.TXT",
    "COM0",     "LPT10",     "COM.1",    "PELBRAXO.MO",
};

} // namespace zq::test
