#pragma once
// The price of every symbol in bits, flag bit included, for one literal mode and dictionary.
#include "dcl/format.h"

#include <array>
#include <cstdint>

namespace zq::dcl {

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
    // The longest length (3 to 518) that costs what `length` costs.
    unsigned price_end(unsigned length) const { return price_ends_[length]; }
    unsigned distance(unsigned distance) const {
        return format::distance_code_lengths[(distance - 1) >> dictionary_bits_] + dictionary_bits_;
    }

  private:
    std::array<std::uint8_t, 256> literal_bits_{};
    std::array<std::uint8_t, format::end_of_stream_length + 1> length_bits_{};
    std::array<std::uint16_t, format::end_of_stream_length + 1> price_ends_{};
    unsigned dictionary_bits_;
};

} // namespace zq::dcl
