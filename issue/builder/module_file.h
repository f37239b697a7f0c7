#pragma once
// ProTracker modules: the players load 31-instrument, 4-channel "M.K." files.
#include <cstdint>
#include <span>
#include <string>

namespace zq {

inline constexpr std::size_t module_signature_at = 1080;
inline constexpr std::size_t module_patterns_at = 1084;
inline constexpr std::size_t module_pattern_size = 1024;

void check_module(std::span<const std::uint8_t> file, const std::string& where);

} // namespace zq
