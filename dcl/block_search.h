#pragma once
// The match search of the levels that take the cheapest path: a run of positions at a time on the
// caller's thread, or the next block on threads of its own while the caller parses this one.
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"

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
// that a block's segments can be searched side by side. The tree search is never cut: its tree
// holds more than the window's last state, so it searches one block at a time.
inline constexpr unsigned max_search_threads = 4;

class BlockSearch {
  public:
    // `threads` (1 to max_search_threads) searches may run at once; more than one only for the
    // chain search.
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
    bool started() const { return !parts_.empty(); }
    // Waits for the started search and appends what it found to `table`; returns where it got to.
    SearchPoint settle(MatchTable& table);

  private:
    // One finder and what it found of its part of a block. Each on cache lines of its own: its
    // thread writes to its table at every position.
    struct alignas(64) Crew {
        std::unique_ptr<MatchFinder> finder;
        std::int64_t entered = 0; // every position before this one is entered
        MatchTable found;
    };
    SearchPoint search_part(Crew& crew, SearchInput input, SearchPoint point, std::int64_t stop,
                            MatchTable& table) const;

    unsigned window_;
    unsigned nice_;
    bool segmented_;
    std::vector<Crew> crews_;
    std::vector<std::future<SearchPoint>> parts_; // of the started search, by crew
};

} // namespace zq::dcl
