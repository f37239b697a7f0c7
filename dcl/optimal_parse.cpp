#include "dcl/optimal_parse.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zq::dcl {

void MatchTable::drop_front(std::size_t count) {
    const std::uint32_t first = starts_[count];
    matches_.erase(matches_.begin(), matches_.begin() + first);
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
    for (auto& start : starts_) start -= first;
}

void MatchTable::append(MatchTable& next) {
    const auto offset = static_cast<std::uint32_t>(matches_.size());
    matches_.insert(matches_.end(), next.matches_.begin(), next.matches_.end());
    for (auto start = next.starts_.begin() + 1; start != next.starts_.end(); ++start)
        starts_.push_back(*start + offset);
    next.starts_.assign(1, 0);
    next.matches_.clear();
}

namespace {

std::uint64_t node_of(std::uint32_t price, unsigned length, unsigned distance) {
    return std::uint64_t{price} << 32 | distance << 16 | length;
}
std::uint32_t price_of(std::uint64_t node) {
    return static_cast<std::uint32_t>(node >> 32);
}
Step step_of(std::uint64_t node) {
    return {static_cast<std::uint16_t>(node), static_cast<std::uint16_t>(node >> 16)};
}

// The chain search starts afresh at a segment cut, which may leave the position where a copy
// across it ends unsearched. So the coarse parse may also end there the copies that cross it, each
// at the nearest distance that reaches the cut: offered when the forward pass reaches the cut, from
// the final prices of the positions before it. Rarely called: kept out of line, out of the pass's
// registers.
[[gnu::noinline]] void offer_cut(std::size_t cut, const Match* matches, const std::uint32_t* starts,
                                 const CostModel& costs, std::uint64_t* nodes) {
    for (std::size_t i = cut - std::min<std::size_t>(cut, format::max_copy_length - 1);
         i + format::min_copy_length < cut; ++i) {
        const auto length = static_cast<unsigned>(cut - i);
        for (const Match* match = matches + starts[i]; match != matches + starts[i + 1]; ++match) {
            if (match->length < length) continue;
            const std::uint32_t cost =
                price_of(nodes[i]) + costs.distance(match->distance) + costs.length(length);
            nodes[cut] = std::min(nodes[cut], node_of(cost, length, match->distance));
            break;
        }
    }
}

// The forward pass over `size` positions into `nodes`, whose first is reached at no cost.
template <bool coarse>
void relax(const std::uint8_t* data, std::int64_t position, std::size_t size, const Match* matches,
           const std::uint32_t* starts, const CostModel& costs, std::uint64_t* nodes) {
    // Whether the literal, a short copy or a coarse offer wins is too random for a branch to
    // predict, so those take a select (by mask: the compiler turns a conditional into a branch)
    // and a store; along the lengths of a long match the offers win or lose in runs, which a
    // branch predicts well.
    auto offer = [nodes](std::size_t to, std::uint32_t cost, unsigned length, unsigned distance) {
        const std::uint64_t node = nodes[to];
        if constexpr (coarse) {
            nodes[to] = std::min(node, node_of(cost, length, distance));
        } else {
            const std::uint64_t wins = 0 - std::uint64_t{cost < price_of(node)};
            nodes[to] = node ^ ((node ^ node_of(cost, length, distance)) & wins);
        }
    };
    auto offer_in_run = [nodes](std::size_t to, std::uint32_t cost, unsigned length,
                                unsigned distance) {
        if (cost < price_of(nodes[to])) nodes[to] = node_of(cost, length, distance);
    };
    // The longest length that costs less than each length, 0 below 4.
    std::array<std::uint16_t, format::end_of_stream_length + 1> below{};
    for (unsigned length = format::min_copy_length + 1; length <= format::end_of_stream_length;
         ++length)
        below[length] = static_cast<std::uint16_t>(
            costs.price_end(length - 1) < length ? costs.price_end(length - 1) : below[length - 1]);
    auto cut = static_cast<std::size_t>(next_cut(position) - position);
    // The price of the next node stays in a register: only the literal reaches it from here.
    std::uint32_t here = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (coarse && i == cut) [[unlikely]] {
            offer_cut(i, matches, starts, costs, nodes);
            here = price_of(nodes[i]);
            cut += search_segment;
        }
        const std::uint64_t next = nodes[i + 1];
        const std::uint32_t literal = here + costs.literal(data[i]);
        const bool takes_literal = literal < price_of(next);
        nodes[i + 1] = takes_literal ? node_of(literal, 1, 0) : next;
        const std::uint32_t next_price = takes_literal ? literal : price_of(next);

        const std::size_t room = size - i;
        unsigned next_length = format::min_copy_length + 1;
        for (const Match* match = matches + starts[i]; match != matches + starts[i + 1]; ++match) {
            const unsigned distance = match->distance;
            if (match->length == format::min_copy_length) {
                offer(i + 2, here + costs.short_copy(distance), 2, distance);
                continue;
            }
            const std::uint32_t base = here + costs.distance(distance);
            const unsigned last = static_cast<unsigned>(std::min<std::size_t>(match->length, room));
            if (last < next_length) break; // so are the longer ones, this close to the end
            if constexpr (coarse) {
                // The match's own length, and the longest length of the price below its own. When
                // that is shorter than `next_length` the offer goes, at no price, to the node
                // just passed, which it leaves as it is: the count of offers is fixed and takes no
                // branch (the selects by mask, which the compiler would make a branch).
                const unsigned shorter = below[last];
                const unsigned counts = 0u - unsigned{shorter >= next_length};
                offer(i + (shorter & counts), (base + costs.length(shorter)) | ~counts, shorter,
                      distance);
                offer(i + last, base + costs.length(last), last, distance);
            } else {
                for (unsigned length = next_length; length <= last; ++length)
                    offer_in_run(i + length, base + costs.length(length), length, distance);
            }
            next_length = match->length + 1u;
        }
        here = next_price;
    }
}

} // namespace

std::uint64_t OptimalParser::parse(std::span<const std::uint8_t> data, std::int64_t position,
                                   const MatchTable& matches, std::size_t first,
                                   const CostModel& costs, std::vector<Step>& steps) {
    const std::size_t size = data.size();
    constexpr std::uint32_t unreached = std::numeric_limits<std::uint32_t>::max();
    // One node past the end takes a length-2 copy's offer at the last byte, never read.
    nodes_.assign(size + 2, node_of(unreached, 0, 0));
    (coarse_ ? relax<true> : relax<false>)(data.data(), position, size, matches.listed(),
                                           matches.starts() + first, costs, nodes_.data());

    steps.clear();
    for (std::size_t at = size; at > 0; at -= step_of(nodes_[at]).length)
        steps.push_back(step_of(nodes_[at]));
    std::reverse(steps.begin(), steps.end());
    return price_of(nodes_[size]);
}

} // namespace zq::dcl
