#include "dcl/match_bytes.h"
#include "dcl/search_kinds.h"

namespace zq::dcl::search {
namespace {

// Each 3-byte prefix (by hash) heads a chain of its earlier positions, nearest first.
class Chains {
  public:
    Chains(unsigned window, SearchLimits limits, unsigned hash_bits)
        : window_(window), limits_(limits), heads_(hash_bits), links_(window, no_position) {}

    unsigned enter(const std::uint8_t* here, std::int64_t position, unsigned limit,
                   std::vector<Match>* out) {
        const std::int64_t latest = heads_.replace(here, position);
        const unsigned best = out ? search(here, position, limit, latest, *out) : 0;
        // Written after the walk: this slot was the one of the position a window back.
        links_[static_cast<std::size_t>(position) & (window_ - 1)] = latest;
        return best;
    }

  private:
    unsigned search(const std::uint8_t* here, std::int64_t position, unsigned limit, std::int64_t p,
                    std::vector<Match>& out) const {
        unsigned best = 2;
        const unsigned good_enough = std::min(limit, limits_.nice_length);
        for (unsigned tries = limits_.depth;
             p != no_position && position - p <= window_ && tries > 0; --tries) {
            const std::uint8_t* candidate = here - (position - p);
            // Only a candidate that agrees on the bytes up to best + 1 can beat best.
            const bool may_beat = best < 3
                                      ? three_at(candidate) == three_at(here)
                                      : load_32(candidate + best - 3) == load_32(here + best - 3);
            if (may_beat) {
                const unsigned length = common_length(candidate, here, 0, limit);
                if (length > best) {
                    best = length;
                    out.push_back({static_cast<std::uint16_t>(length),
                                   static_cast<std::uint16_t>(position - p)});
                    if (length >= good_enough) break;
                }
            }
            p = links_[static_cast<std::size_t>(p) & (window_ - 1)];
        }
        return best > 2 ? best : 0;
    }

    unsigned window_;
    SearchLimits limits_;
    PrefixHeads heads_;
    std::vector<std::int64_t> links_; // by position modulo the window
};

} // namespace

std::unique_ptr<MatchFinder> make_chain_finder(unsigned window, SearchLimits limits,
                                               unsigned hash_bits) {
    return std::make_unique<WithPairs<Chains>>(window, limits, hash_bits);
}

} // namespace zq::dcl::search
