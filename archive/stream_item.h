#pragma once
// One stream of the archive as its readers ask for it: where it starts, what its decoded bytes
// must be, and how a reason names it: a menu row by its kind, place and title as `zq49 list`
// shows them ("the text p1-r02 "Beköszöntő""), a blob by its role ("the background").
#include "archive/issue_data.h"
#include "common/stream_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

struct StreamItem {
    std::uint32_t offset = 0;
    StreamCheck expected{};
    const MenuEntry* entry = nullptr; // the row's record; none for a blob
    std::size_t index = 0;            // the row's page × 36 + row, or the blob's BlobIndex

    std::string name() const;
    // Every stream is imploded but the background's, which is stored as it is.
    bool imploded() const { return entry != nullptr || index != background_blob; }
};

StreamItem row_stream(const IssueData& issue, std::size_t index);
StreamItem blob_stream(const IssueData& issue, BlobIndex blob);

// The one wording of a stream whose bytes are not what they should be, whoever reads it:
// "the background is damaged: it holds 154012 bytes instead of 308024".
std::string damaged(const StreamItem& item, std::string_view what);

// How the tools and the reasons call a row: "p1-r07" (page 1 to 5, row 0 to 35), and its kind.
std::string row_label(std::size_t index);
std::string_view kind_name(ItemKind kind);

} // namespace zq
