#include "dcl/optimal_parse.h"

#include <algorithm>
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

std::uint64_t OptimalParser::parse(std::span<const std::uint8_t> data, const MatchTable& matches,
                                   std::size_t first, const CostModel& costs,
                                   std::vector<Step>& steps) {
    const std::size_t size = data.size();
    constexpr std::uint32_t unreached = std::numeric_limits<std::uint32_t>::max();
    nodes_.assign(size + 1, {unreached, {}});
    Node* const nodes = nodes_.data();
    nodes[0].price = 0;

    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t here = nodes[i].price;
        // Whether the literal, a short copy or a coarse offer wins is too random for a branch to
        // predict, so those take a select and a store; along the lengths of a long match the
        // offers win or lose in runs, which a branch predicts well.
        auto offer = [&](std::size_t to, std::uint32_t cost, Step step) {
            Node& node = nodes[to];
            const Node offered{cost, step};
            node = cost < node.price ? offered : node;
        };
        auto offer_in_run = [&](std::size_t to, std::uint32_t cost, Step step) {
            if (cost < nodes[to].price) nodes[to] = {cost, step};
        };
        offer(i + 1, here + costs.literal(data[i]), {1, 0});
        const std::size_t room = size - i;
        unsigned next_length = format::min_copy_length + 1;
        for (const Match match : matches.at(first + i)) {
            if (match.length == format::min_copy_length) {
                if (room >= 2)
                    offer(i + 2, here + costs.short_copy(match.distance), {2, match.distance});
                continue;
            }
            const std::uint32_t base = here + costs.distance(match.distance);
            const unsigned last = static_cast<unsigned>(std::min<std::size_t>(match.length, room));
            if (coarse_) {
                // Only the longest length at each price, and the match's own length.
                for (unsigned length = costs.price_end(next_length); length < last;
                     length = costs.price_end(length + 1))
                    offer(i + length, base + costs.length(length),
                          {static_cast<std::uint16_t>(length), match.distance});
                if (last >= next_length)
                    offer(i + last, base + costs.length(last),
                          {static_cast<std::uint16_t>(last), match.distance});
            } else {
                for (unsigned length = next_length; length <= last; ++length)
                    offer_in_run(i + length, base + costs.length(length),
                                 {static_cast<std::uint16_t>(length), match.distance});
            }
            next_length = match.length + 1u;
        }
    }

    steps.clear();
    for (std::size_t at = size; at > 0; at -= nodes[at].arrival.length)
        steps.push_back(nodes[at].arrival);
    std::reverse(steps.begin(), steps.end());
    return nodes[size].price;
}

} // namespace zq::dcl
