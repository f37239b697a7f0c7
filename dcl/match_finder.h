#pragma once
// The LZ77 search: for every position of the input, the copies that could start there.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::dcl {

struct Match {
    std::uint16_t length = 0;
    std::uint16_t distance = 0;
};

// For each position, matches by strictly increasing length, each at the nearest distance that
// reaches its length: the nearest is also the cheapest, since distance codes never shrink as the
// distance grows. So every length up to a match's own is available at that match's distance (or a
// nearer one, listed before it). A length-2 entry, when present, comes first and lies within 256
// bytes; longer matches start at length 3.
class MatchTable {
  public:
    std::span<const Match> at(std::size_t position) const {
        return {matches_.data() + starts_[position], matches_.data() + starts_[position + 1]};
    }
    std::size_t positions() const { return starts_.empty() ? 0 : starts_.size() - 1; }

  private:
    friend MatchTable find_matches(std::span<const std::uint8_t>, unsigned, struct SearchLimits);
    std::vector<std::uint32_t> starts_;
    std::vector<Match> matches_;
};

struct SearchLimits {
    // How many earlier positions with the same three leading bytes are tried at each position.
    unsigned max_chain = 1024;
    // A match this long ends the search at its position, and the positions that it covers are not
    // searched: taking it whole is all but always best, and searching every position of a long
    // repeat would cost time quadratic in its length.
    unsigned nice_length = 518;
};

// `window` is the dictionary size.
MatchTable find_matches(std::span<const std::uint8_t> data, unsigned window, SearchLimits limits);

} // namespace zq::dcl
