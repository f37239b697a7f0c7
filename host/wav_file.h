#pragma once
// Captured sound as a plain PCM WAV file: 16-bit stereo at the host's audio rate.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zq::host {

std::vector<std::byte> encode_wav(std::span<const std::int16_t> stereo, int rate);

// Throws std::runtime_error when the file cannot be written; a failed write leaves no file.
void write_wav(const std::filesystem::path& path, std::span<const std::int16_t> stereo, int rate);

} // namespace zq::host
