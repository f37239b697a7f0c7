#pragma once
// The program's own file, which carries the content archive behind the image. It is opened by
// this name in the current directory.
#include <string_view>

namespace zq {

inline constexpr std::string_view program_file_name = "ZQ#49.EXE";

} // namespace zq
