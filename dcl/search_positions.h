#pragma once
// The loop over positions that every finder runs as its MatchFinder::search: written once here
// and compiled into each, so that its calls of find and skip go straight to the finder's own.
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"

namespace zq::dcl::search {

template <class Finder>
SearchPoint search_positions(Finder& finder, const std::uint8_t* data, std::int64_t origin,
                             std::int64_t end, SearchPoint point, std::int64_t stop, unsigned nice,
                             MatchTable& table) {
    for (; point.next < stop; ++point.next) {
        const std::int64_t position = point.next;
        const std::uint8_t* here = data + (position - origin);
        const unsigned limit = limit_at(position, end);
        if (position < point.skip_until) {
            finder.Finder::skip(here, position, limit);
        } else if (const unsigned best =
                       finder.Finder::find(here, position, limit, table.next_position());
                   best >= nice) {
            point.skip_until = position + best;
        }
        table.end_position();
    }
    return point;
}

} // namespace zq::dcl::search
