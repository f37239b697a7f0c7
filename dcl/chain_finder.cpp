#include "dcl/match_bytes.h"
#include "dcl/search_kinds.h"

namespace zq::dcl::search {
namespace {

// The latest position of each byte pair, indexed by the pair itself, for the one length-2 match a
// position offers: the nearest, which is the cheapest. Positions are kept as their low 16 bits:
// an entry 64 KiB old or more wraps to a distance at which the pair cannot occur, since every
// position is entered and such an occurrence would have replaced it.
class Pairs {
  public:
    Pairs() : last_(std::size_t{1} << 16, empty) {}

    // Appends the nearest earlier occurrence within reach, if any, and enters the position.
    // Returns the length found (0: none).
    unsigned find(const std::uint8_t* here, std::int64_t position, std::vector<Match>& out) {
        const std::uint32_t key = pair_at(here);
        std::uint16_t& last = last_[key];
        const unsigned distance =
            static_cast<std::uint16_t>(static_cast<std::uint16_t>(position) - last);
        last = static_cast<std::uint16_t>(position);
        if (distance - 1 >= format::max_short_copy_distance || pair_at(here - distance) != key)
            return 0;
        out.push_back({format::min_copy_length, static_cast<std::uint16_t>(distance)});
        return format::min_copy_length;
    }
    void enter(const std::uint8_t* here, std::int64_t position) {
        last_[pair_at(here)] = static_cast<std::uint16_t>(position);
    }

  private:
    // Far enough before position 0 that no distance from it is in reach before the wrap, and so
    // none reaches before the input's start.
    static constexpr std::uint16_t empty = 0xFFFF - 2 * format::max_short_copy_distance;
    std::vector<std::uint16_t> last_;
};

// The first 3 of the 4 bytes that load_32 reads.
constexpr std::uint32_t first_three =
    std::endian::native == std::endian::little ? 0xFFFFFF : ~0xFFu;

// The nearest match of 3 bytes or more from a table of the latest position of each 3-byte prefix,
// and the longer ones from chains of the earlier positions of each 4-byte prefix (by hash), nearest
// first: a 3-byte match further back costs more and is no longer, so only 4-byte candidates are
// walked. The tables are sized to the window, so that a walk stays in the nearest cache.
class Chains final : public MatchFinder {
  public:
    Chains(unsigned window, SearchLimits limits, unsigned hash_bits)
        : window_(window), mask_(window - 1), limits_(limits), bits_(std::min(hash_bits, 15u)),
          near_bits_(hash_bits), nearest_(std::size_t{1} << near_bits_, empty),
          heads_(std::size_t{1} << bits_, empty), links_(window, empty) {}

    // Inlined into the loop over positions, which calls it at every one: the call itself cost a
    // few percent of the fast levels' time.
    [[gnu::always_inline]] unsigned find(const std::uint8_t* here, std::int64_t position,
                                         unsigned limit, std::vector<Match>& out) override {
        if (limit < 4) return find_near_end(here, position, limit, out);
        const unsigned pair = pairs_.find(here, position, out);
        const Position32 now = static_cast<Position32>(position);
        const Position32 reach = position < window_ ? now : window_;
        // The nearest 3-byte match, which is the cheapest of that length.
        const std::uint32_t four = load_32(here);
        Position32& near = nearest_[hash_of(four & first_three, near_bits_)];
        const Position32 distance = now - near;
        near = now;
        unsigned best = 2;
        if (distance - 1 < reach && ((load_32(here - distance) ^ four) & first_three) == 0) {
            best = common_length(here - distance, here, 3, limit);
            out.push_back({static_cast<std::uint16_t>(best), static_cast<std::uint16_t>(distance)});
        }
        Position32& head = heads_[hash_of(four, bits_)];
        const Position32 latest = head;
        head = now;
        best = walk(here, now, reach, limit, best, latest, out);
        links_[now & mask_] = latest;
        return best > 2 ? best : pair;
    }

    SearchPoint search(const std::uint8_t* data, std::int64_t origin, std::int64_t end,
                       SearchPoint point, std::int64_t stop, unsigned nice,
                       MatchTable& table) override {
        return search_positions(*this, data, origin, end, point, stop, nice, table);
    }

    void skip(const std::uint8_t* here, std::int64_t position, unsigned limit) override {
        if (limit < format::min_copy_length) return;
        pairs_.enter(here, position);
        const Position32 now = static_cast<Position32>(position);
        if (limit >= 4) {
            const std::uint32_t four = load_32(here);
            nearest_[hash_of(four & first_three, near_bits_)] = now;
            Position32& head = heads_[hash_of(four, bits_)];
            links_[now & mask_] = head;
            head = now;
        } else if (limit == 3) {
            nearest_[hash_of(three_at(here), near_bits_)] = now;
        }
    }

  private:
    // The last 3 bytes of the input: the pair and, at 3, the nearest 3-byte match.
    unsigned find_near_end(const std::uint8_t* here, std::int64_t position, unsigned limit,
                           std::vector<Match>& out) {
        if (limit < format::min_copy_length) return 0;
        const unsigned pair = pairs_.find(here, position, out);
        if (limit < 3) return pair;
        const Position32 now = static_cast<Position32>(position);
        const Position32 reach = position < window_ ? now : window_;
        const std::uint32_t three = three_at(here);
        Position32& near = nearest_[hash_of(three, near_bits_)];
        const Position32 distance = now - near;
        near = now;
        if (distance - 1 < reach && three_at(here - distance) == three) {
            out.push_back({3, static_cast<std::uint16_t>(distance)});
            return 3;
        }
        return pair;
    }

    // Walks the chain of 4-byte prefixes from `p` for matches longer than `best`.
    unsigned walk(const std::uint8_t* here, Position32 now, Position32 reach, unsigned limit,
                  unsigned best, Position32 p, std::vector<Match>& out) const {
        const unsigned good_enough = std::min(limit, limits_.nice_length);
        if (best >= good_enough) return best;
        // Only a candidate that agrees on the 4 bytes that end at byte `best` can beat best.
        unsigned from = std::max(best, 3u) - 3;
        std::uint32_t tail = load_32(here + from);
        const Position32* const links = links_.data();
        const unsigned mask = mask_;
        for (unsigned tries = limits_.depth; tries > 0; --tries) {
            const Position32 distance = now - p;
            if (distance - 1 >= reach) break;
            const std::uint8_t* candidate = here - distance;
            if (load_32(candidate + from) == tail) {
                const unsigned length = common_length(candidate, here, 0, limit);
                if (length > best) {
                    best = length;
                    out.push_back(
                        {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
                    if (length >= good_enough) break;
                    from = best - 3;
                    tail = load_32(here + from);
                }
            }
            p = links[p & mask];
        }
        return best;
    }

    static constexpr Position32 empty = empty_position;
    unsigned window_;
    unsigned mask_;
    SearchLimits limits_;
    unsigned bits_;
    unsigned near_bits_;
    std::vector<Position32> nearest_; // the latest position of each 3-byte prefix (by hash)
    std::vector<Position32> heads_;   // of each 4-byte prefix (by hash), which heads its chain
    std::vector<Position32> links_;   // by position modulo the window
    Pairs pairs_;
};

} // namespace

std::unique_ptr<MatchFinder> make_chain_finder(unsigned window, SearchLimits limits,
                                               unsigned hash_bits) {
    return std::make_unique<Chains>(window, limits, hash_bits);
}

} // namespace zq::dcl::search
