#pragma once
// The files the sample issue takes from the build: which there are and how each is made.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace zq::pictures {

struct GeneratedFile {
    std::string_view name;
    std::vector<std::uint8_t> (*make)();
};

std::span<const GeneratedFile> generated_files();

// Writes each named file (all when names is empty) into folder, each through a temporary file
// renamed into place, so a failed run never leaves half a file. Throws on an unknown name or a
// failed write.
void write_generated_files(const std::filesystem::path& folder,
                           std::span<const std::string_view> names);

} // namespace zq::pictures
