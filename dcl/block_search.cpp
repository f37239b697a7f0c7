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
    for (auto& helper : helpers_)
        if (helper.valid()) helper.wait();
}

SearchPoint BlockSearch::search(SearchInput input, SearchPoint point, std::int64_t stop,
                                MatchTable& table) {
    return search_range(crews_.front(), input, point, stop, table);
}

SearchPoint BlockSearch::search_range(Crew& crew, SearchInput input, SearchPoint point,
                                      std::int64_t stop, MatchTable& table) const {
    // A finder that has not entered the window before `point` enters it first, which is all
    // that its search there depends on. Only a chain finder whose last segment lies further back
    // needs it: the tree's one finder always goes on from where it stopped.
    for (std::int64_t position = std::max(crew.entered, point.next - window_);
         position < point.next; ++position)
        crew.finder->skip(input.data + (position - input.origin), position,
                          limit_at(position, input.end));
    while (point.next < stop) {
        std::int64_t cut = stop;
        if (segmented_) {
            if (point.next % search_segment == 0)
                point.skip_until = std::min(point.skip_until, point.next);
            cut = std::min(stop, next_cut(point.next));
        }
        point = crew.finder->search(input.data, input.origin, input.end, point, cut, nice_, table);
    }
    crew.entered = std::max(crew.entered, point.next);
    return point;
}

void BlockSearch::start(SearchInput input, SearchPoint point, std::int64_t stop) {
    if (stop <= point.next) return;
    // One piece for the tree; for the chains, one for each segment the block reaches into.
    piece_count_ = 0;
    for (std::int64_t begin = point.next; begin < stop;) {
        const std::int64_t end = segmented_ ? std::min(stop, next_cut(begin)) : stop;
        if (pieces_.size() == piece_count_) pieces_.emplace_back();
        Piece& piece = pieces_[piece_count_++];
        piece.first = begin == point.next ? point : SearchPoint{begin, begin};
        piece.stop = end;
        begin = end;
    }
    next_piece_ = 0;
    started_input_ = input;
    // The first finder stays with the caller when it joins in; else it goes to a thread.
    for (std::size_t crew = caller_joins() ? 1 : 0; crew < crews_.size(); ++crew)
        helpers_.push_back(
            std::async(std::launch::async, [this, crew] { take_pieces(crews_[crew]); }));
}

void BlockSearch::take_pieces(Crew& crew) {
    for (std::size_t taken; (taken = next_piece_.fetch_add(1)) < piece_count_;) {
        Piece& piece = pieces_[taken];
        piece.reached = search_range(crew, started_input_, piece.first, piece.stop, piece.found);
    }
}

SearchPoint BlockSearch::settle(MatchTable& table) {
    // Taken out first: should a search fail, the others are waited for as this goes.
    std::vector<std::future<void>> helpers = std::move(helpers_);
    helpers_.clear();
    if (caller_joins()) take_pieces(crews_.front());
    for (auto& helper : helpers) helper.get();
    for (std::size_t piece = 0; piece < piece_count_; ++piece) table.append(pieces_[piece].found);
    return pieces_[piece_count_ - 1].reached;
}

} // namespace zq::dcl
