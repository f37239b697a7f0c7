#pragma once
// The LZ77 search, one position at a time and in order, so that it can run over a stream that
// arrives block by block: every position is entered exactly once, searched or merely skipped. Its
// tables have a fixed size whatever the input's length.
#include "dcl/format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zq::dcl {

class MatchTable;

// Trivial, so that lists of them are copied as bytes.
struct Match {
    std::uint16_t length;
    std::uint16_t distance;
};

enum class SearchKind : std::uint8_t {
    Chains, // hash chains: cheap to enter a position into, fine when few candidates are tried
    Tree, // a binary tree over the window: the longest matches in few steps, even on periodic data
};

struct SearchLimits {
    SearchKind kind = SearchKind::Tree;
    // How many earlier positions are tried at each position.
    unsigned depth = 1024;
    // A match this long is good enough: the search stops there (and, in the optimal parse, the
    // positions that it covers are skipped, whose search would cost time quadratic in its length).
    unsigned nice_length = 518;
};

// The chain search starts afresh at every multiple of this: a long match found before a cut is
// not passed over beyond it, so what the search finds from a cut on depends only on the window
// before it, and segments can be searched side by side, each by a finder of its own that has
// entered that window.
inline constexpr std::int64_t search_segment = 32 * 1024;

// The first cut after `position`.
inline std::int64_t next_cut(std::int64_t position) {
    return (position / search_segment + 1) * search_segment;
}

// Where a search of positions has got to.
struct SearchPoint {
    std::int64_t next;       // the first position not yet searched
    std::int64_t skip_until; // positions before this lie inside a long match: entered, not searched
};

// How long a match at `position` may be, in an input that ends at `end`.
inline unsigned limit_at(std::int64_t position, std::int64_t end) {
    return static_cast<unsigned>(std::min<std::int64_t>(end - position, format::max_copy_length));
}

// Positions are counted from the start of the input; `here` points at the byte of `position`, and
// at least one window of history and `limit` bytes from `here` on must be readable. `limit` is
// how long a match may be there: 518, or less at the end of the input.
class MatchFinder {
  public:
    virtual ~MatchFinder() = default;

    // Appends the matches that start at `position` by strictly increasing length, each at the
    // nearest distance that reaches its length (the nearest is also the cheapest, since distance
    // codes never shrink as the distance grows). A length-2 match, when there is one within 256
    // bytes, comes first; longer matches start at length 3. Returns the longest length (0: none).
    virtual unsigned find(const std::uint8_t* here, std::int64_t position, unsigned limit,
                          std::vector<Match>& out) = 0;
    // Enters the position without searching for a match there.
    virtual void skip(const std::uint8_t* here, std::int64_t position, unsigned limit) = 0;
    // Searches `data`, whose first byte is position `origin` and which ends at `end`, from
    // `point` up to `stop` into `table`. A match of `nice` bytes or more is long enough: the
    // positions that it covers are only entered. One call for a block of positions, so that
    // each is not a call of its own (dcl/search_positions.h).
    virtual SearchPoint search(const std::uint8_t* data, std::int64_t origin, std::int64_t end,
                               SearchPoint point, std::int64_t stop, unsigned nice,
                               MatchTable& table) = 0;
};

// `window` is the dictionary size; `expected_size` sizes the hash tables for short inputs.
std::unique_ptr<MatchFinder> make_match_finder(unsigned window, SearchLimits limits,
                                               std::size_t expected_size);

} // namespace zq::dcl
