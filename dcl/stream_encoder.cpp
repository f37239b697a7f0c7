/*
 * Writes parsed steps as a bit stream: two header bytes on construction, then each step's codes,
 * then an end marker. Successive put calls continue the stream, each with `bytes` at its first
 * step's input, and finish comes last.
 */
#include "dcl/stream_encoder.h"

#include "dcl/format.h"

namespace zq::dcl {
namespace {

void put_literal(BitWriter& out, std::uint8_t byte, bool ascii_literals) {
    if (ascii_literals) {
        const auto code = format::literal_codes[byte];
        out.put(std::uint32_t{code.bits} << 1, 1 + code.length);
    } else {
        out.put(std::uint32_t{byte} << 1, 1 + 8);
    }
}

void put_length(BitWriter& out, unsigned length) {
    const unsigned symbol = format::length_symbols[length];
    const auto code = format::length_codes[symbol];
    // The lowest bit, 1 here and 0 for a literal, tells the two apart.
    out.put(1u | (std::uint32_t{code.bits} << 1), 1 + code.length);
    out.put(length - format::length_bases[symbol], format::length_extra_bits[symbol]);
}

void put_distance(BitWriter& out, unsigned distance, unsigned low_count) {
    // Distances start at 1. With `low_count` 6, distance 100 gives offset 99: code 1, then low
    // bits 35.
    const unsigned offset = distance - 1;
    const auto code = format::distance_codes[offset >> low_count];
    out.put(code.bits, code.length);
    out.put(offset & ((1u << low_count) - 1), low_count);
}

} // namespace

StreamEncoder::StreamEncoder(bool ascii_literals, unsigned dictionary_bits)
    : ascii_literals_(ascii_literals), dictionary_bits_(dictionary_bits) {
    bytes_.push_back(ascii_literals ? format::ascii_literals : format::binary_literals);
    bytes_.push_back(static_cast<std::uint8_t>(dictionary_bits));
}

void StreamEncoder::put(std::span<const Step> steps, const std::uint8_t* bytes) {
    for (const Step step : steps) {
        if (step.length == 1) {
            put_literal(out_, *bytes, ascii_literals_);
        } else {
            put_length(out_, step.length);
            // The split depends on the length, so the length has to be written first.
            put_distance(out_, step.distance,
                         step.length == format::min_copy_length ? format::short_copy_low_bits
                                                                : dictionary_bits_);
        }
        bytes += step.length;
    }
}

void StreamEncoder::finish() {
    // This length ends the stream, so no distance follows it.
    put_length(out_, format::end_of_stream_length);
    out_.finish();
}

} // namespace zq::dcl
