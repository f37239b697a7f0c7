/*
 * Computes the bit prices of literals and lengths once, at construction, so that pricing them
 * later is a table lookup; distance prices are worked out per call from the stored dictionary
 * bits.
 */
#include "dcl/cost_model.h"

namespace zq::dcl {

CostModel::CostModel(bool ascii_literals, unsigned dictionary_bits)
    : dictionary_bits_(dictionary_bits) {
    // A binary literal costs 9 bits: the flag and 8 plain bits.
    for (unsigned byte = 0; byte < 256; ++byte)
        literal_bits_[byte] = static_cast<std::uint8_t>(
            1 + (ascii_literals ? format::literal_code_lengths[byte] : 8));
    for (unsigned length = format::min_copy_length; length <= format::end_of_stream_length;
         ++length) {
        const unsigned symbol = format::length_symbols[length];
        length_bits_[length] = static_cast<std::uint8_t>(1 + format::length_code_lengths[symbol] +
                                                         format::length_extra_bits[symbol]);
    }
    // Seeded with itself, so no run of equal prices extends into the end-of-stream length.
    price_ends_[format::max_copy_length] = format::max_copy_length;
    price_ends_[format::end_of_stream_length] = format::end_of_stream_length;
    // Runs downwards because each entry may take over the one above it, which must be final by
    // then.
    for (unsigned length = format::max_copy_length - 1; length >= format::min_copy_length; --length)
        price_ends_[length] = length_bits_[length + 1] == length_bits_[length]
                                  ? price_ends_[length + 1]
                                  : static_cast<std::uint16_t>(length);
}

} // namespace zq::dcl
