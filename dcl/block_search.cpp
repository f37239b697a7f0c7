#include "dcl/block_search.h"

#include <algorithm>

namespace zq::dcl {

BlockSearch::BlockSearch(unsigned window, SearchLimits limits, std::size_t expected_size,
                         unsigned threads)
    : window_(window), nice_(limits.nice_length), segmented_(limits.kind == SearchKind::Chains),
      crews_(segmented_ ? std::clamp(threads, 1u, max_search_threads) : 1) {
    for (Crew& crew : crews_) crew.finder = make_match_finder(window, limits, expected_size);
}

BlockSearch::~BlockSearch() {
    for (auto& part : parts_)
        if (part.valid()) part.wait();
}

SearchPoint BlockSearch::search(SearchInput input, SearchPoint point, std::int64_t stop,
                                MatchTable& table) {
    Crew& crew = crews_.front();
    return search_part(crew, input, point, stop, table);
}

SearchPoint BlockSearch::search_part(Crew& crew, SearchInput input, SearchPoint point,
                                     std::int64_t stop, MatchTable& table) const {
    // A finder that has not entered the window before `point` enters it first, which is all
    // that its search there depends on. Only a chain finder that searched an earlier part needs
    // it: the tree's one finder always goes on from where it stopped.
    for (std::int64_t position = std::max(crew.entered, point.next - window_);
         position < point.next; ++position)
        crew.finder->skip(input.data + (position - input.origin), position,
                          limit_at(position, input.end));
    while (point.next < stop) {
        std::int64_t cut = stop;
        if (segmented_) {
            if (point.next % search_segment == 0)
                point.skip_until = std::min(point.skip_until, point.next);
            cut = std::min(stop, (point.next / search_segment + 1) * search_segment);
        }
        point = crew.finder->search(input.data, input.origin, input.end, point, cut, nice_, table);
    }
    crew.entered = std::max(crew.entered, point.next);
    return point;
}

void BlockSearch::start(SearchInput input, SearchPoint point, std::int64_t stop) {
    // The block in as many parts as there are finders, cut at segment boundaries.
    const std::int64_t from = point.next;
    const auto count = static_cast<std::int64_t>(crews_.size());
    std::int64_t begin = from;
    for (std::int64_t part = 1; part <= count && begin < stop; ++part) {
        const std::int64_t end =
            part == count ? stop
                          : (from + (stop - from) * part / count) / search_segment * search_segment;
        if (end <= begin) continue;
        Crew& crew = crews_[parts_.size()];
        const SearchPoint first = parts_.empty() ? point : SearchPoint{begin, begin};
        parts_.push_back(std::async(std::launch::async, [this, &crew, input, first, end] {
            return search_part(crew, input, first, end, crew.found);
        }));
        begin = end;
    }
}

SearchPoint BlockSearch::settle(MatchTable& table) {
    // Taken out first: should a part fail, the others are waited for as this goes.
    std::vector<std::future<SearchPoint>> parts = std::move(parts_);
    parts_.clear();
    SearchPoint reached{};
    for (auto& part : parts) reached = part.get();
    for (std::size_t part = 0; part < parts.size(); ++part) table.append(crews_[part].found);
    return reached;
}

} // namespace zq::dcl
