#include "dcl/cost_model.h"

namespace zq::dcl {

CostModel::CostModel(bool ascii_literals, unsigned dictionary_bits)
    : dictionary_bits_(dictionary_bits) {
    for (unsigned byte = 0; byte < 256; ++byte)
        literal_bits_[byte] = static_cast<std::uint8_t>(
            1 + (ascii_literals ? format::literal_code_lengths[byte] : 8));
    for (unsigned length = format::min_copy_length; length <= format::end_of_stream_length;
         ++length) {
        const unsigned symbol = format::length_symbols[length];
        length_bits_[length] = static_cast<std::uint8_t>(1 + format::length_code_lengths[symbol] +
                                                         format::length_extra_bits[symbol]);
    }
}

} // namespace zq::dcl
