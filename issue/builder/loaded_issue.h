#pragma once
// The tables of a built issue, read back from its issue.json: storage that an IssueData can refer
// to, for the tools that work on a program file beside its description.
#include "archive/issue_data.h"

#include <filesystem>
#include <string>

namespace zq {

struct LoadedIssue {
    MenuTable menu{};
    BlobTable blobs{};
    std::array<std::uint32_t, 5> blob_lengths{};
    std::int32_t archive_offset_from_end = 0;
    Palette menu_palette{};
    SongLine song_line{};
    IssueChecks checks{};

    // Refers to this object's members: keep the object alive and in place while it is used.
    IssueData data() const {
        return {menu, blobs, archive_offset_from_end, menu_palette, song_line, checks};
    }
};

// Throws IssueError naming the file when it is not a complete, consistent issue description.
LoadedIssue load_issue_json(const std::filesystem::path& file);

} // namespace zq
