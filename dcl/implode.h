#pragma once
// Encoding a byte string as an imploded stream (docs/dcl-format.md) that explode decodes back: an
// LZ77 search over hash chains and a parse that is optimal for the format's fixed code lengths.
#include <cstdint>
#include <span>
#include <vector>

namespace zq::dcl {

enum class LiteralMode : std::uint8_t {
    Binary, // a literal costs 9 bits whatever its value
    Ascii,  // a literal costs 5 to 14 bits; common text letters are the cheapest
    Auto,   // encode both ways and keep the smaller stream
};

struct ImplodeOptions {
    LiteralMode mode = LiteralMode::Auto;
    unsigned dictionary = 4096; // the window in bytes: 1024, 2048 or 4096
};

// The whole stream: header, symbols, end-of-stream code. Throws std::invalid_argument for a
// dictionary size or literal mode that the format does not have.
std::vector<std::uint8_t> implode(std::span<const std::uint8_t> data, ImplodeOptions options = {});

} // namespace zq::dcl
