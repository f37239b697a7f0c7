#pragma once
// Choosing literals and copies: the cheapest path through the graph whose nodes are the input's
// positions and whose edges are a literal or one of the matches found there, priced in bits by the
// format's fixed codes. The codes never adapt, so a forward pass finds the exact optimum over the
// matches it is given.
#include "dcl/format.h"
#include "dcl/match_finder.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::dcl {

// The price of every symbol in bits, flag bit included, for one literal mode and dictionary.
class CostModel {
  public:
    CostModel(bool ascii_literals, unsigned dictionary_bits);

    unsigned literal(std::uint8_t byte) const { return literal_bits_[byte]; }
    // A length-2 copy, whose distance has 2 low bits.
    unsigned short_copy(unsigned distance) const {
        return length_bits_[format::min_copy_length] +
               format::distance_code_lengths[(distance - 1) >> format::short_copy_low_bits] +
               format::short_copy_low_bits;
    }
    // A longer copy costs the two parts: the flag with the length code and extra bits, and the
    // distance code with the dictionary's low bits.
    unsigned length(unsigned length) const { return length_bits_[length]; }
    unsigned distance(unsigned distance) const {
        return format::distance_code_lengths[(distance - 1) >> dictionary_bits_] + dictionary_bits_;
    }

  private:
    std::array<std::uint8_t, 256> literal_bits_{};
    std::array<std::uint8_t, format::end_of_stream_length + 1> length_bits_{};
    unsigned dictionary_bits_;
};

// One step of the chosen path: a literal (length 1, distance 0) or a copy.
struct Step {
    std::uint16_t length = 0;
    std::uint16_t distance = 0;
};

struct Parse {
    std::vector<Step> steps;
    std::uint64_t bits = 0; // the symbols' bits, without header and end code
};

Parse optimal_parse(std::span<const std::uint8_t> data, const MatchTable& matches,
                    const CostModel& costs);

} // namespace zq::dcl
