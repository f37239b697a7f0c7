/*
 * Loads a whole program file and finds the archive by counting back from the end, so the program's
 * own size need not be known. The constructor fixes archive_start_, and the readers add their
 * archive offsets to it. Failures take two forms: from() and explode_at() throw, while stream()
 * returns the damage as text so that its caller can carry on.
 */
#include "issue/builder/program_file.h"

#include "issue/builder/issue_error.h"
#include "issue/builder/stream_codec.h"

#include "common/stream_check.h"
#include "dcl/explode.h"

namespace zq {

ProgramFile::ProgramFile(const std::filesystem::path& file, const IssueData& issue)
    : name_(file.string()), bytes_(read_file_bytes(file)) {
    // Widened to 64 bits before negating, since the lowest 32-bit value has no positive
    // counterpart. An offset of -1000 in a 5000-byte file puts the archive's start at 4000.
    const std::size_t archive_size =
        static_cast<std::size_t>(-std::int64_t{issue.archive_offset_from_end});
    if (issue.archive_offset_from_end >= 0 || archive_size > bytes_.size())
        throw IssueError(name_, "the archive lies outside " + name_ +
                                    ": the file is shorter than the archive's " +
                                    std::to_string(archive_size) + " bytes");
    archive_start_ = bytes_.size() - archive_size;
}

std::span<const std::uint8_t> ProgramFile::from(std::uint32_t offset) const {
    // Compares with the archive's size, so a span returned from here holds at least one byte.
    if (offset >= bytes_.size() - archive_start_)
        throw IssueError(name_, "archive offset " + std::to_string(offset) +
                                    " lies past the end of the file");
    return std::span(bytes_).subspan(archive_start_ + offset);
}

Bytes ProgramFile::explode_at(std::uint32_t offset, const std::string& what) const {
    return explode_stream(from(offset), name_ + ": " + what);
}

CheckedStream ProgramFile::stream(const StreamItem& item) const {
    if (item.offset >= bytes_.size() - archive_start_)
        return {{}, damaged(item, "it starts past the end of the file")};
    const auto tail = std::span(bytes_).subspan(archive_start_ + item.offset);
    CheckedStream out;
    if (item.imploded()) {
        auto result = dcl::explode(tail);
        if (!result.ok()) return {{}, damaged(item, dcl::describe(result.error))};
        out.bytes = std::move(result.bytes);
    } else {
        // A stored item has no end code, so it takes everything up to the end of the file; this
        // suits the background because it is packed last.
        out.bytes.assign(tail.begin(), tail.end());
    }
    StreamChecker checker;
    checker.add(out.bytes);
    if (auto fault = checker.fault(item.expected)) return {{}, damaged(item, *fault)};
    return out;
}

} // namespace zq
