#pragma once
// The files that the music leaves in the current directory, under fixed 8.3 names.
#include <string_view>

namespace zq {

inline constexpr std::string_view intro_module_file = "PELBRAXO.MOD";
inline constexpr std::string_view main_module_file = "ZQ#49_1.MOD";
inline constexpr std::string_view player_snapshot_file = "$$$$ZQ49.TMP";

} // namespace zq
