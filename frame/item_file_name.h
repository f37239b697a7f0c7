#pragma once
// The name under which a file row's item is written: the title's first twelve characters, less
// the spaces behind them, and only when that is a plain 8.3 file name of the current directory
// that is not one of the program's own files or a DOS device.
#include <array>
#include <cstdint>
#include <string>

namespace zq {

// Throws FatalError, naming the title's characters, for anything but a plain file name and for
// a reserved one.
std::string plain_item_file_name(const std::array<std::uint8_t, 13>& item_file_name);

} // namespace zq
