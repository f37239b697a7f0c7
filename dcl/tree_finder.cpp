#include "dcl/match_bytes.h"
#include "dcl/search_kinds.h"

namespace zq::dcl::search {
namespace {

// The window's positions with one 3-byte prefix (by hash) form a binary search tree ordered by
// the strings that start there, and a heap by position: the newest is the root. Entering a
// position walks down from the root, splitting the tree around the new string, and on that one
// path lies, for every length, the nearest position whose string shares that many bytes. The first
// candidate equal over `nice_length` bytes ends the walk. Near the ends of periodic runs, where
// none is, the path holds long chains of copies of one string; the walk passes over those whole.
class Tree {
  public:
    Tree(unsigned window, SearchLimits limits, unsigned hash_bits)
        : window_(window), limits_(limits), heads_(hash_bits),
          children_(4 * window, empty_position), diagonals_(window + 1) {}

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
        Position32 step = now - candidate; // from the node before (at first, the new position)
        for (unsigned tries = limits_.depth;; --tries) {
            const Position32 distance = distance_to(candidate, position, window_);
            if (distance == 0 || tries == 0) {
                *smaller = empty_position;
                *larger = empty_position;
                break;
            }
            const std::uint8_t* there = here - distance;
            Position32* pair = node(candidate);
            unsigned length = compare(there, here, position, distance,
                                      std::min(smaller_length, larger_length), tree_limit);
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
            const Position32 next = pair[less];
            if (candidate - next == step) [[unlikely]] {
                const Repeats repeats = pass_repeats(here, position, candidate, distance, step,
                                                     length, less, tree_limit, tries - 1);
                // Copies that share more than the one before are each the nearest of a length.
                const unsigned longer = repeats.growth != 0 ? repeats.passed : 0;
                if constexpr (search) {
                    for (unsigned copy = 1; copy <= longer; ++copy)
                        offer(length + copy * step, distance + copy * step, count, best);
                }
                tries -= repeats.passed;
                candidate -= repeats.passed * step;
                side = node(candidate) + less;
                (less ? smaller_length : larger_length) = length + repeats.passed * repeats.growth;
                candidate = *side;
                step = 0; // the nodes before are passed: the next is compared on its own
                continue;
            }
            step = candidate - next;
            candidate = next;
        }
        // One by one: a walk finds a few, too few for a call of memmove to pay.
        if constexpr (search) {
            for (std::size_t i = 0; i < count; ++i) out->push_back(found_[i]);
        }
        return best > 2 ? best : 0;
    }

    // How many bytes the strings at `position` and `distance` before it share, up to `limit`,
    // knowing `floor` of them equal. Most differ within a word. On periodic data the walks of the
    // positions that follow meet the same distances, and where a long comparison found the strings
    // to differ holds for them too.
    unsigned compare(const std::uint8_t* there, const std::uint8_t* here, std::int64_t position,
                     Position32 distance, unsigned floor, unsigned limit) {
        if (floor + 8 > limit) return common_length(there, here, floor, limit);
        if (const unsigned length = word_common_length(there, here, floor); length < floor + 8)
            return length;
        std::int64_t& seen = diagonals_[distance];
        unsigned known = floor + 8;
        if (const std::int64_t ahead = (seen >> 1) - position; ahead > known) {
            known = static_cast<unsigned>(std::min<std::int64_t>(ahead, limit));
            if ((seen & 1) != 0 || known == limit) return known;
        }
        const unsigned length = common_length(there, here, known, limit);
        seen = (position + length) << 1 | std::int64_t{length < limit};
        return length;
    }

    // What passing over repeats came to: how many nodes, and how much more each shares than the
    // one before.
    struct Repeats {
        unsigned passed = 0;
        unsigned growth = 0;
    };

    // On periodic data the walk meets copies of one string `step` apart, each hanging under the
    // one before on the same side; `candidate`, `distance` back and sharing `length` bytes with
    // the new string, is the first. Where the data before it repeats with that step, what each
    // copy shares follows without comparing: as much as the first when they differ within one
    // step or where the new string stops repeating, and one step more at each copy while the
    // new string repeats further. Returns what it passes, within `tries` and the window, following
    // the nodes' own links so that the tree ends as a node-by-node walk leaves it. Rarely
    // called: kept out of line, out of the walk's registers.
    [[gnu::noinline]] Repeats pass_repeats(const std::uint8_t* here, std::int64_t position,
                                           Position32 candidate, Position32 distance,
                                           Position32 step, unsigned length, bool less,
                                           unsigned limit, unsigned tries) {
        if (step >= limit) return {};
        const std::uint8_t* there = here - distance;
        const auto reach = static_cast<Position32>(std::min<std::int64_t>(window_, position));
        Position32 most = std::min<Position32>(tries, (reach - distance) / step);
        unsigned growth = 0;
        if (length >= step) {
            // The shared bytes repeat with the step, in the candidate as in the new string.
            const unsigned ahead = repeat_length(here, position, step, limit);
            if (ahead > length) {
                // Then the candidate's repeat ends where they differ, and each copy's a step
                // later, while the new string still repeats.
                growth = step;
                most = std::min<Position32>(most, (ahead - length - 1) / step);
            } else if (ahead < length || there[length] != there[length - step]) {
                return {};
            }
        }
        unsigned passed = 0;
        for (Position32 at = candidate; passed < most && node(at)[less] == at - step; at -= step)
            ++passed;
        passed = std::min(passed, common_length_before(there, there + step, passed * step) / step);
        return {passed, growth};
    }

    // How many bytes from `position` on repeat with `step` (at least `step`), up to `limit`. The
    // positions that follow lie in the same run, so what was found is kept for them.
    unsigned repeat_length(const std::uint8_t* here, std::int64_t position, Position32 step,
                           unsigned limit) {
        unsigned known = step;
        if (run_.step == step && position >= run_.from && run_.end - position >= step) {
            known = static_cast<unsigned>(std::min<std::int64_t>(run_.end - position, limit));
            if (run_.ends_there || known == limit) return known;
        }
        const unsigned length = step + common_length(here, here + step, known - step, limit - step);
        run_ = {step, position, position + length, length < limit};
        return length;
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
    // For each distance, where the last long comparison at it stopped, doubled, and 1 more when
    // the strings differ there: on the diagonal of the positions and the strings that distance
    // before them, they are equal from where it started up to there.
    std::vector<std::int64_t> diagonals_;
    // The bytes from `from` up to `end` repeat with `step`; when `ends_there`, the byte at `end`
    // breaks the repeat, otherwise it was not looked at.
    struct Run {
        Position32 step = 0;
        std::int64_t from = 0;
        std::int64_t end = 0;
        bool ends_there = false;
    } run_;
};

} // namespace

std::unique_ptr<MatchFinder> make_tree_finder(unsigned window, SearchLimits limits,
                                              unsigned hash_bits) {
    return std::make_unique<WithPairs<Tree>>(window, limits, hash_bits);
}

} // namespace zq::dcl::search
