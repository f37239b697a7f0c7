#pragma once
// A frame as people see it: an indexed PNG with the frame's colours (all black when blank).
#include "host/host.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace zq::host {

std::vector<std::byte> encode_png(const Frame& frame);

// Throws std::runtime_error when the file cannot be written; a failed write leaves no file.
void write_png(const std::filesystem::path& path, const Frame& frame);

} // namespace zq::host
