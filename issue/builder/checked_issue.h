#pragma once
// Every input of an issue, read, checked and converted to what goes into the archive.
#include "archive/issue_data.h"
#include "issue/builder/file_io.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zq {

struct CheckedRow {
    std::array<std::uint8_t, menu_title_length> title{};
    std::string title_utf8;
    std::uint8_t kind = 0;
    Bytes content; // the converted text, the picture or the file; empty for labels
};

inline constexpr std::array<const char*, 5> blob_names{
    "title_picture", "intro_module", "main_module", "intro_picture", "background"};

struct CheckedIssue {
    std::filesystem::path manifest;
    std::array<CheckedRow, menu_entry_count> rows;
    std::array<Bytes, 5> blobs; // in BlobTable order, as the files hold them
    Palette menu_palette{};
    SongLine song_line{};
    std::string song_title;
    std::string song_credit;
    std::vector<std::filesystem::path> inputs; // every file read, the manifest first
};

// Throws IssueError (file, line for texts, reason) at the first input that fails a check.
CheckedIssue check_issue(const std::filesystem::path& manifest,
                         const std::vector<std::filesystem::path>& include_dirs);

} // namespace zq
