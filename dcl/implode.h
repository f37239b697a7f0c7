#pragma once
// Encoding a byte string as an imploded stream (docs/dcl-format.md) that explode decodes back: an
// LZ77 search over the window and a parse priced by the format's fixed code lengths, block by
// block in memory that does not grow with the input.
#include "dcl/function_ref.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace zq::dcl {

enum class LiteralMode : std::uint8_t {
    Binary, // a literal costs 9 bits whatever its value
    Ascii,  // a literal costs 5 to 14 bits; common text letters are the cheapest
    Auto,   // encode both ways and keep the smaller stream
};

inline constexpr unsigned fastest_level = 1;
inline constexpr unsigned smallest_level = 9; // the exact optimal parse over the longest matches
inline constexpr unsigned default_level = 6;

struct ImplodeOptions {
    LiteralMode mode = LiteralMode::Auto;
    unsigned dictionary = 4096; // the window in bytes: 1024, 2048 or 4096
    unsigned level = default_level;
    // Above 1, the levels that take the cheapest path (3 to 9) search the next block while they
    // parse this one: levels 7 to 9 on a thread of their own, levels 3 to 6 a segment at a time on
    // `threads` - 1 of them (at most 3), which the parsing thread joins once it has parsed. The
    // stream is the same either way. A build without threads (the page's wasm) ignores it.
    unsigned threads = 1;
};

// Takes the next bytes of a stream; may throw to stop the encoding.
using ImplodeWriter = FunctionRef<void(std::span<const std::uint8_t> bytes)>;

// The encoder for input that arrives in pieces of any size. Its memory does not depend on the
// input's length.
class Imploder {
  public:
    // Each writer takes the stream of its literal mode; the other modes use one writer. With
    // LiteralMode::Auto smaller() says at the end which stream to keep: at the smallest level
    // both are written whole (after the first block only the leading one is parsed, the other
    // takes its path), at the others the worse one after the first block (256 KiB) stops there,
    // unfinished. Throws
    // std::invalid_argument for a dictionary size, mode or level that does not exist.
    // `expected_size` only sizes the tables of short inputs.
    Imploder(ImplodeOptions options, ImplodeWriter binary, ImplodeWriter ascii,
             std::size_t expected_size = std::numeric_limits<std::size_t>::max());
    ~Imploder();
    Imploder(const Imploder&) = delete;
    Imploder& operator=(const Imploder&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    // Encodes the rest and ends the stream.
    void finish();
    // After finish(): the mode of the stream to keep, binary when both are as long.
    LiteralMode smaller() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole stream: header, symbols, end-of-stream code. Throws std::invalid_argument as Imploder.
std::vector<std::uint8_t> implode(std::span<const std::uint8_t> data, ImplodeOptions options = {});

} // namespace zq::dcl
