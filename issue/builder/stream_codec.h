#pragma once
// The archive's streams: imploded at the smallest level with a 4,096-byte dictionary, texts with
// Huffman-coded literals.
#include "issue/builder/file_io.h"

#include <span>
#include <string>

namespace zq {

enum class StreamMode { Binary, Ascii };

Bytes implode_stream(std::span<const std::uint8_t> content, StreamMode mode);

// Decodes the stream at the start of `archive_tail`, ignoring whatever follows its end code.
// Throws IssueError naming `where` when the stream is damaged.
Bytes explode_stream(std::span<const std::uint8_t> archive_tail, const std::string& where);

} // namespace zq
