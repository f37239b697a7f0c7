#include "dcl/match_bytes.h"
#include "dcl/search_kinds.h"

namespace zq::dcl::search {
namespace {

// The window's positions with one 3-byte prefix (by hash) form a binary search tree ordered by
// the strings that start there, and a heap by position: the newest is the root. Entering a
// position walks down from the root, splitting the tree around the new string, and on that one
// path lies, for every length, the nearest position whose string shares that many bytes. Periodic
// data cannot make the walk long: the first candidate equal over `nice_length` bytes ends it.
class Tree {
  public:
    Tree(unsigned window, SearchLimits limits, unsigned hash_bits)
        : window_(window), limits_(limits), heads_(hash_bits),
          children_(4 * window, empty_position) {}

    unsigned enter(const std::uint8_t* here, std::int64_t position, unsigned limit,
                   std::vector<Match>* out) {
        const Position32 root = heads_.replace(here, position);
        return out ? descend<true>(here, position, limit, root, out)
                   : descend<false>(here, position, limit, root, out);
    }

  private:
    // Slots for positions up to twice the window back, so that a slot within reach is never reused.
    Position32* node(Position32 position) {
        return &children_[2 * (static_cast<std::size_t>(position) & (2 * window_ - 1))];
    }

    // Splits the tree under `candidate` around the new string at `position`, which becomes its
    // root.
    template <bool search>
    unsigned descend(const std::uint8_t* here, std::int64_t position, unsigned limit,
                     Position32 candidate, std::vector<Match>* out) {
        const Position32 now = static_cast<Position32>(position);
        Position32* smaller = node(now);    // where the next smaller string hangs
        Position32* larger = node(now) + 1; // and the next larger one
        unsigned smaller_length = 0;        // what they share with the new string
        unsigned larger_length = 0;
        unsigned best = 2;
        std::size_t count = 0;
        const unsigned tree_limit = std::min(limit, limits_.nice_length);
        for (unsigned tries = limits_.depth;; --tries) {
            const Position32 distance = distance_to(candidate, position, window_);
            if (distance == 0 || tries == 0) {
                *smaller = empty_position;
                *larger = empty_position;
                break;
            }
            const std::uint8_t* there = here - distance;
            Position32* pair = node(candidate);
            unsigned length =
                common_length(there, here, std::min(smaller_length, larger_length), tree_limit);
            if (length >= tree_limit) {
                // Equal as far as the tree looks: the new position takes the old one's place.
                if constexpr (search) {
                    if (tree_limit < limit) length = common_length(there, here, length, limit);
                    offer(length, distance, count, best);
                }
                *smaller = pair[0];
                *larger = pair[1];
                break;
            }
            if constexpr (search) offer(length, distance, count, best);
            // Which side the candidate goes to is as random: selects, not branches.
            const bool less = there[length] < here[length];
            Position32*& side = less ? smaller : larger;
            *side = candidate;
            side = pair + less;
            (less ? smaller_length : larger_length) = length;
            candidate = pair[less];
        }
        if constexpr (search) out->insert(out->end(), found_.begin(), found_.begin() + count);
        return best > 2 ? best : 0;
    }

    // Keeps the match when it is longer than any before it. Whether it is depends on the data too
    // randomly to branch on, so it is always written and only counted when it is.
    void offer(unsigned length, Position32 distance, std::size_t& count, unsigned& best) {
        found_[count] = {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
        count += length > best;
        best = std::max(best, length);
    }

    unsigned window_;
    SearchLimits limits_;
    PrefixHeads heads_;
    std::vector<Position32> children_; // smaller and larger subtree of each position's slot
    std::array<Match, format::max_copy_length> found_; // one search's matches, by length
};

} // namespace

std::unique_ptr<MatchFinder> make_tree_finder(unsigned window, SearchLimits limits,
                                              unsigned hash_bits) {
    return std::make_unique<WithPairs<Tree>>(window, limits, hash_bits);
}

} // namespace zq::dcl::search
