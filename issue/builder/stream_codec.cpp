/*
 * Wraps the DCL codec with the archive's fixed compression settings and turns a decoder error into
 * an IssueError that carries the caller's location.
 */
#include "issue/builder/stream_codec.h"

#include "issue/builder/issue_error.h"

#include "dcl/explode.h"
#include "dcl/implode.h"

namespace zq {

Bytes implode_stream(std::span<const std::uint8_t> content, StreamMode mode) {
    dcl::ImplodeOptions options;
    options.mode = mode == StreamMode::Ascii ? dcl::LiteralMode::Ascii : dcl::LiteralMode::Binary;
    options.dictionary = 4096;
    options.level = dcl::smallest_level;
    return dcl::implode(content, options);
}

Bytes explode_stream(std::span<const std::uint8_t> archive_tail, const std::string& where) {
    auto result = dcl::explode(archive_tail);
    if (!result.ok())
        throw IssueError(where, "damaged stream: " + std::string(dcl::describe(result.error)));
    // The bytes are a member of a local, which a plain return would copy; the move hands over the
    // buffer.
    return std::move(result.bytes);
}

} // namespace zq
