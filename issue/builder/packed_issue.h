#pragma once
// An issue packed into its archive, with the tables that describe it.
#include "archive/issue_data.h"
#include "issue/builder/checked_issue.h"

namespace zq {

struct PackedIssue {
    MenuTable menu{};
    BlobTable blobs{};
    std::array<std::uint32_t, 5> blob_lengths{};
    std::int32_t archive_offset_from_end = 0;
    Palette menu_palette{};
    SongLine song_line{};
    IssueChecks checks{};
    std::array<std::string, menu_entry_count> titles_utf8;
    Bytes archive;

    IssueData data() const {
        return {menu, blobs, archive_offset_from_end, menu_palette, song_line, checks};
    }
};

// Streams for the kind 1, 2 and 3 rows in table order, then blobs 0 to 3, then the background as
// it is, last; and the length and CRC-32 of what each gives back. Throws IssueError when the
// archive would not fit the locator's 32 bits.
PackedIssue pack_issue(const CheckedIssue& issue);

} // namespace zq
