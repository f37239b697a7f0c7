#include "dcl/optimal_parse.h"

#include <algorithm>
#include <limits>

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

Parse optimal_parse(std::span<const std::uint8_t> data, const MatchTable& matches,
                    const CostModel& costs) {
    const std::size_t size = data.size();
    constexpr std::uint32_t unreached = std::numeric_limits<std::uint32_t>::max();
    // The cheapest known price of the first n bytes, and the step that arrives there at that price.
    std::vector<std::uint32_t> price(size + 1, unreached);
    std::vector<Step> arrival(size + 1);
    price[0] = 0;

    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t here = price[i];
        auto offer = [&](std::size_t to, std::uint32_t cost, Step step) {
            if (cost < price[to]) {
                price[to] = cost;
                arrival[to] = step;
            }
        };
        offer(i + 1, here + costs.literal(data[i]), {1, 0});
        unsigned next_length = format::min_copy_length + 1;
        for (const Match match : matches.at(i)) {
            if (match.length == format::min_copy_length) {
                offer(i + 2, here + costs.short_copy(match.distance), {2, match.distance});
                continue;
            }
            const std::uint32_t base = here + costs.distance(match.distance);
            for (unsigned length = next_length; length <= match.length; ++length)
                offer(i + length, base + costs.length(length),
                      {static_cast<std::uint16_t>(length), match.distance});
            next_length = match.length + 1u;
        }
    }

    Parse parse;
    parse.bits = price[size];
    for (std::size_t at = size; at > 0; at -= arrival[at].length)
        parse.steps.push_back(arrival[at]);
    std::reverse(parse.steps.begin(), parse.steps.end());
    return parse;
}

} // namespace zq::dcl
