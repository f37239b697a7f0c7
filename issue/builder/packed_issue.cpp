/*
 * Builds the archive by appending the rows' streams in table order and then the blobs, and records
 * in the tables where each one landed. The lengths there are those of the stored streams, while
 * the checks are taken from the content before packing.
 */
#include "issue/builder/packed_issue.h"

#include "issue/builder/issue_error.h"
#include "issue/builder/stream_codec.h"

#include <limits>

namespace zq {

PackedIssue pack_issue(const CheckedIssue& issue) {
    PackedIssue packed;
    const auto append = [&](const Bytes& stream) {
        const auto offset = static_cast<std::uint32_t>(packed.archive.size());
        packed.archive.insert(packed.archive.end(), stream.begin(), stream.end());
        // This limit keeps the offsets, and the negated size taken at the end, within an int32.
        if (packed.archive.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
            throw IssueError(issue.manifest.string(), "the archive outgrows 2 GB");
        return offset;
    };

    for (std::size_t i = 0; i < issue.rows.size(); ++i) {
        const auto& row = issue.rows[i];
        // A label row (kind 0) adds no bytes: it gets the current end of the archive as its
        // offset, and length 0.
        std::uint32_t offset = static_cast<std::uint32_t>(packed.archive.size());
        std::uint32_t length = 0;
        if (row.kind != 0) {
            const Bytes stream =
                implode_stream(row.content, row.kind == 1 ? StreamMode::Ascii : StreamMode::Binary);
            offset = append(stream);
            length = static_cast<std::uint32_t>(stream.size());
        }
        packed.menu[i] = make_menu_entry(row.title, row.kind, offset, length);
        packed.checks.rows[i] = stream_check_of(row.content);
        packed.titles_utf8[i] = row.title_utf8;
    }
    for (std::size_t b = 0; b < issue.blobs.size(); ++b) {
        // The background goes in as it is, so its stored length is its full size.
        const Bytes stream = b == background_blob
                                 ? issue.blobs[b]
                                 : implode_stream(issue.blobs[b], StreamMode::Binary);
        packed.blobs[b] = append(stream);
        packed.blob_lengths[b] = static_cast<std::uint32_t>(stream.size());
        packed.checks.blobs[b] = stream_check_of(issue.blobs[b]);
    }
    // Counted back from the end: an archive of 5,000 bytes gives -5000.
    packed.archive_offset_from_end = -static_cast<std::int32_t>(packed.archive.size());
    packed.menu_palette = issue.menu_palette;
    packed.song_line = issue.song_line;
    return packed;
}

} // namespace zq
