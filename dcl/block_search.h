#pragma once
// The match search of the levels that take the cheapest path: a run of positions at a time on the
// caller's thread, or the next block on threads of its own while the caller parses this one.
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"

#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace zq::dcl {

// The input as MatchFinder::search takes it: `data` holds position `origin` on, up to `end`.
struct SearchInput {
    const std::uint8_t* data;
    std::int64_t origin;
    std::int64_t end;
};

// The chain search cuts its positions at every multiple of `search_segment` (match_finder.h), so
// that the segments of a block can be searched side by side: threads of its own take them one by
// one, and the caller joins in once it has parsed. The tree search is never cut: its tree holds
// more than the window's last state, so one thread searches the whole block.
inline constexpr unsigned max_search_threads = 4;

class BlockSearch {
  public:
    // Up to `threads` (1 to max_search_threads) searches run at once, the caller's included; more
    // than one only for the chain search.
    BlockSearch(unsigned window, SearchLimits limits, std::size_t expected_size, unsigned threads);
    // Waits for a started search, which uses the finders.
    ~BlockSearch();
    BlockSearch(const BlockSearch&) = delete;
    BlockSearch& operator=(const BlockSearch&) = delete;

    // Searches from `point` up to `stop` on this thread, into `table`.
    SearchPoint search(SearchInput input, SearchPoint point, std::int64_t stop, MatchTable& table);
    // Starts the search from `point` up to `stop` on threads of its own. The input must stay as
    // it is, one window before `point.next` included, until settle().
    void start(SearchInput input, SearchPoint point, std::int64_t stop);
    bool started() const { return !helpers_.empty(); }
    // Joins in the started search until it is done, appends what it found to `table` and
    // returns where it got to.
    SearchPoint settle(MatchTable& table);

  private:
    // A finder and where it has got to.
    struct Crew {
        std::unique_ptr<MatchFinder> finder;
        std::int64_t entered = 0; // every position before this one is entered
    };
    // A segment of the started search and what was found there. Each on cache lines of its own:
    // its thread writes to its table at every position.
    struct alignas(64) Piece {
        SearchPoint first;
        std::int64_t stop;
        SearchPoint reached;
        MatchTable found;
    };
    SearchPoint search_range(Crew& crew, SearchInput input, SearchPoint point, std::int64_t stop,
                             MatchTable& table) const;
    // Searches the pieces of the started search not yet taken, one by one.
    void take_pieces(Crew& crew);
    // Whether the caller searches too once it has parsed: the tree's one finder is on its thread.
    bool caller_joins() const { return crews_.size() > 1; }

    unsigned window_;
    unsigned nice_;
    bool segmented_;
    // The caller's first; the tree has only one.
    std::vector<Crew> crews_;
    std::vector<Piece> pieces_;
    std::size_t piece_count_ = 0;
    std::atomic<std::size_t> next_piece_{0};
    SearchInput started_input_{};
    std::vector<std::future<void>> helpers_; // the threads of the started search
};

} // namespace zq::dcl
