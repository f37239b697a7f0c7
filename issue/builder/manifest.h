#pragma once
// An issue's manifest (see docs/manifest.md), read and checked for its shape.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zq {

struct ManifestRow {
    std::string title; // UTF-8
    int kind = 0;
    std::optional<std::string> file;
    bool end_marker = true;
};

struct Manifest {
    std::filesystem::path path;
    std::array<std::vector<ManifestRow>, 5> pages;
    std::string title_picture;
    std::string intro_module;
    std::string main_module;
    std::string intro_picture;
    std::string background;
    std::string song_title;
    std::string song_credit;
};

// Throws IssueError naming the manifest and the offending entry.
Manifest read_manifest(const std::filesystem::path& file);

// A relative name is looked up beside the manifest, then in each include folder in turn.
// Throws IssueError naming `where` when it is nowhere.
std::filesystem::path find_input(const std::string& name, const Manifest& manifest,
                                 const std::vector<std::filesystem::path>& include_dirs,
                                 const std::string& where);

} // namespace zq
