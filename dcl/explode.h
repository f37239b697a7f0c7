#pragma once
// Decoding an imploded stream (docs/dcl-format.md): a streaming decoder that pulls its input and
// pushes its output through callbacks and keeps everything it needs in a caller's work area, and a
// convenience form over a whole byte span.
#include "dcl/function_ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::dcl {

// Why a stream could not be decoded. There is no code for "a code that is in no table": the three
// code tables are complete (checked at compile time in dcl/format.h), so every bit pattern decodes
// to some symbol and that fault cannot occur.
enum class ExplodeError : std::uint8_t {
    None = 0,
    BadLiteralMode, // header byte 0 is neither 0 (binary) nor 1 (ASCII)
    BadDictionary,  // header byte 1 is not 4, 5 or 6
    DistanceTooFar, // a copy reaches back before the first output byte
    InputEnded,     // the input ran out before the end-of-stream code
    WriteRefused,   // the write callback refused a chunk
};

// A short English description, e.g. "the input ends before the end-of-stream code".
std::string_view describe(ExplodeError error);

// Every read asks for this many bytes.
inline constexpr std::size_t explode_read_size = 2048;
// The output arrives in chunks of exactly this size, then one last chunk with the rest (0 to
// explode_chunk_size - 1 bytes), which is delivered also when the rest is empty.
inline constexpr std::size_t explode_chunk_size = 4096;

// Places up to buffer.size() bytes at the start of buffer and returns how many; 0 means that no
// more input exists (the decoder then asks no more). A larger answer is taken as buffer.size().
using ExplodeReader = FunctionRef<std::size_t(std::span<std::uint8_t> buffer)>;
// Takes one chunk of output; returns false to stop the decoding (ExplodeError::WriteRefused). The
// chunk lives in the work area, and its bytes are history for what follows: do not change them.
using ExplodeWriter = FunctionRef<bool(std::span<const std::uint8_t> chunk)>;

// The decoder's work area: the input buffer and the output window. It needs no initialisation and
// keeps nothing between calls.
struct ExplodeWorkspace {
    // The whole window of history stays behind the chunk being filled; a few chunks are kept so
    // that the window slides down rarely; one longest copy and a block of overshoot fit past the
    // chunk.
    static constexpr std::size_t window_chunks = 6;
    static constexpr std::size_t copy_overshoot = 16;
    static constexpr std::size_t output_size =
        4096 + window_chunks * explode_chunk_size + 518 + copy_overshoot;

    std::array<std::uint8_t, explode_read_size> input;
    std::array<std::uint8_t, output_size> output;
};

// Decodes one stream: reads until the end-of-stream code (bytes after it are read but ignored),
// writes every decoded byte, and returns None, or the first fault found.
ExplodeError explode(ExplodeReader read, ExplodeWriter write, ExplodeWorkspace& work);

struct ExplodeResult {
    std::vector<std::uint8_t> bytes; // everything decoded; empty when the stream is damaged
    ExplodeError error = ExplodeError::None;

    bool ok() const { return error == ExplodeError::None; }
};

// Decodes the stream at the start of `stream`.
ExplodeResult explode(std::span<const std::uint8_t> stream);

} // namespace zq::dcl
