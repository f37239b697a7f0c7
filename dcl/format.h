#pragma once
// The fixed facts of the imploded stream format (docs/dcl-format.md), shared by both directions:
// the header values, the three code-length tables and the length symbols' bases and extra bits,
// and the canonical codes derived from them at compile time.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zq::dcl::format {

inline constexpr std::uint8_t binary_literals = 0; // header byte 0: a literal is 8 raw bits
inline constexpr std::uint8_t ascii_literals = 1;  // header byte 0: a literal is a Huffman code
inline constexpr unsigned min_dictionary_bits = 4; // header byte 1: window = 64 << bits
inline constexpr unsigned max_dictionary_bits = 6;

inline constexpr unsigned min_copy_length = 2;
inline constexpr unsigned max_copy_length = 518;
inline constexpr unsigned end_of_stream_length = 519; // length symbol 15 with all extra bits set
inline constexpr unsigned short_copy_low_bits = 2;    // a length-2 copy reaches 256 bytes back
inline constexpr unsigned max_short_copy_distance = 64u << short_copy_low_bits;
inline constexpr unsigned max_window = 64u << max_dictionary_bits;

constexpr unsigned window_size(unsigned dictionary_bits) {
    return 64u << dictionary_bits;
}

inline constexpr std::array<std::uint8_t, 256> literal_code_lengths = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12, //   0- 15
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12, //  16- 31
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,  //  32- 47
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11, //  48- 63
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,  //  64- 79
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,  //  80- 95
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,  //  96-111
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12, // 112-127
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, // 128-143
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, // 144-159
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, // 160-175
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 176-191
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 192-207
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 208-223
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13, // 224-239
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, // 240-255
};

inline constexpr std::array<std::uint8_t, 16> length_code_lengths = {2, 3, 3, 3, 4, 4, 4, 5,
                                                                     5, 5, 5, 6, 6, 6, 7, 7};
inline constexpr std::array<std::uint16_t, 16> length_bases = {3,  2,  4,  5,  6,  7,  8,   9,
                                                               10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr std::array<std::uint8_t, 16> length_extra_bits = {0, 0, 0, 0, 0, 0, 0, 0,
                                                                   1, 2, 3, 4, 5, 6, 7, 8};

inline constexpr std::array<std::uint8_t, 64> distance_code_lengths = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

inline constexpr unsigned max_literal_code_length = 13;
inline constexpr unsigned max_length_code_length = 7;
inline constexpr unsigned max_distance_code_length = 8;

template <std::size_t N>
constexpr unsigned longest(const std::array<std::uint8_t, N>& lengths) {
    unsigned longest = 0;
    for (auto length : lengths) longest = length > longest ? length : longest;
    return longest;
}

// A table is complete when its Kraft sum is exactly 1: then every bit pattern as long as its
// longest code begins with exactly one code, and no damaged stream can hold a code outside it.
template <std::size_t N>
constexpr bool is_complete(const std::array<std::uint8_t, N>& lengths) {
    const unsigned top = longest(lengths);
    std::uint64_t sum = 0;
    for (auto length : lengths) sum += std::uint64_t{1} << (top - length);
    return sum == (std::uint64_t{1} << top);
}

static_assert(longest(literal_code_lengths) == max_literal_code_length);
static_assert(longest(length_code_lengths) == max_length_code_length);
static_assert(longest(distance_code_lengths) == max_distance_code_length);
static_assert(is_complete(literal_code_lengths));
static_assert(is_complete(length_code_lengths));
static_assert(is_complete(distance_code_lengths));
static_assert(length_bases[15] + (1u << length_extra_bits[15]) - 1 == end_of_stream_length);

// A code as it travels: the stream takes bits from the least significant end, and a Huffman code
// is sent inverted, most significant bit first. Reversing the inverted code word gives the value
// to write, or to match against the next bits, as a plain number of `length` bits.
struct StreamCode {
    std::uint16_t bits = 0;
    std::uint8_t length = 0;
};

template <std::size_t N>
constexpr std::array<StreamCode, N> stream_codes(const std::array<std::uint8_t, N>& lengths) {
    constexpr unsigned max_bits = 16;
    std::array<unsigned, max_bits + 1> count{};
    for (auto length : lengths) ++count[length];
    std::array<unsigned, max_bits + 1> next{};
    unsigned code = 0;
    for (unsigned bits = 1; bits <= max_bits; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    next[0] = 0;
    std::array<StreamCode, N> codes{};
    for (std::size_t symbol = 0; symbol < N; ++symbol) {
        const unsigned length = lengths[symbol];
        const unsigned inverted = ~next[length]++ & ((1u << length) - 1);
        unsigned reversed = 0;
        for (unsigned bit = 0; bit < length; ++bit)
            reversed |= ((inverted >> bit) & 1u) << (length - 1 - bit);
        codes[symbol] = {static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(length)};
    }
    return codes;
}

inline constexpr auto literal_codes = stream_codes(literal_code_lengths);
inline constexpr auto length_codes = stream_codes(length_code_lengths);
inline constexpr auto distance_codes = stream_codes(distance_code_lengths);

// The length symbol of each copy length (and of the end code).
inline constexpr auto length_symbols = [] {
    std::array<std::uint8_t, end_of_stream_length + 1> symbols{};
    for (unsigned symbol = 0; symbol < length_bases.size(); ++symbol)
        for (unsigned extra = 0; extra < (1u << length_extra_bits[symbol]); ++extra)
            symbols[length_bases[symbol] + extra] = static_cast<std::uint8_t>(symbol);
    return symbols;
}();

} // namespace zq::dcl::format
