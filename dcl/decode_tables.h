#pragma once
// Lookup tables for decoding the three Huffman codes in one step: indexed by the next bits of the
// stream (as many as the table's longest code), each entry names the symbol that those bits begin
// with and how many of them its code takes.
#include "dcl/format.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zq::dcl {

struct DecodeEntry {
    std::uint8_t symbol = 0;
    std::uint8_t code_length = 0; // 0 only while the table is being built
};

template <unsigned IndexBits, std::size_t N>
constexpr std::array<DecodeEntry, (1u << IndexBits)>
decode_table(const std::array<format::StreamCode, N>& codes) {
    std::array<DecodeEntry, (1u << IndexBits)> table{};
    for (std::size_t symbol = 0; symbol < N; ++symbol) {
        const auto code = codes[symbol];
        for (std::size_t index = code.bits; index < table.size();
             index += std::size_t{1} << code.length)
            table[index] = {static_cast<std::uint8_t>(symbol), code.length};
    }
    return table;
}

template <std::size_t N>
constexpr bool every_entry_filled(const std::array<DecodeEntry, N>& table) {
    for (const auto& entry : table)
        if (entry.code_length == 0) return false;
    return true;
}

inline constexpr auto literal_decode =
    decode_table<format::max_literal_code_length>(format::literal_codes);
inline constexpr auto distance_decode =
    decode_table<format::max_distance_code_length>(format::distance_codes);

// The length table goes one step further: each entry carries the copy length's base, its extra
// bits, and how many bits the flag, the code and the extra bits take together, so that the
// distance's code can be looked up without waiting for the length.
struct LengthDecodeEntry {
    std::uint16_t base = 0;
    std::uint8_t extra_bits = 0;
    std::uint8_t used_bits = 0; // flag + code + extra bits; 0 only while the table is being built
    std::uint8_t code_bits = 0; // flag + code: where the extra bits start
};

inline constexpr auto length_decode = [] {
    constexpr auto symbols = decode_table<format::max_length_code_length>(format::length_codes);
    std::array<LengthDecodeEntry, symbols.size()> table{};
    for (std::size_t index = 0; index < table.size(); ++index) {
        const auto entry = symbols[index];
        const auto extra = format::length_extra_bits[entry.symbol];
        table[index] = {format::length_bases[entry.symbol], extra,
                        static_cast<std::uint8_t>(1 + entry.code_length + extra),
                        static_cast<std::uint8_t>(1 + entry.code_length)};
    }
    return table;
}();

// Every index decodes: no stream can present a code that is not in a table.
static_assert(every_entry_filled(literal_decode));
static_assert(every_entry_filled(distance_decode));
static_assert([] {
    for (const auto& entry : length_decode)
        if (entry.used_bits == 0) return false;
    return true;
}());

} // namespace zq::dcl
