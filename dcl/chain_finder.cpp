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

    void find(const std::uint8_t* here, std::int64_t position, std::vector<Match>& out) const {
        const std::uint32_t key = pair_at(here);
        const unsigned distance =
            static_cast<std::uint16_t>(static_cast<std::uint16_t>(position) - last_[key]);
        if (distance - 1 < format::max_short_copy_distance &&
            static_cast<std::int64_t>(distance) <= position && pair_at(here - distance) == key)
            out.push_back({format::min_copy_length, static_cast<std::uint16_t>(distance)});
    }
    void enter(const std::uint8_t* here, std::int64_t position) {
        last_[pair_at(here)] = static_cast<std::uint16_t>(position);
    }

  private:
    // Far enough before position 0 that no distance from it is in reach before the wrap.
    static constexpr std::uint16_t empty = 0xFFFF - 2 * format::max_short_copy_distance;
    std::vector<std::uint16_t> last_;
};

// The nearest match of 3 bytes or more from a table of the latest position of each 3-byte prefix,
// and the longer ones from chains of the earlier positions of each 4-byte prefix (by hash), nearest
// first: a 3-byte match further back costs more and is no longer, so only 4-byte candidates are
// walked. The tables are sized to the window, so that a walk stays in the nearest cache.
class Chains final : public MatchFinder {
  public:
    Chains(unsigned window, SearchLimits limits, unsigned hash_bits)
        : window_(window), limits_(limits), bits_(std::min(hash_bits, 15u)), near_bits_(hash_bits),
          nearest_(std::size_t{1} << near_bits_, empty), heads_(std::size_t{1} << bits_, empty),
          links_(window, empty) {}

    unsigned find(const std::uint8_t* here, std::int64_t position, unsigned limit,
                  std::vector<Match>& out) override {
        if (limit < format::min_copy_length) return 0;
        const std::size_t first = out.size();
        pairs_.find(here, position, out);
        unsigned best = out.size() > first ? format::min_copy_length : 0;
        if (limit >= 4) {
            const Position32 now = static_cast<Position32>(position);
            const Position32 reach =
                static_cast<Position32>(std::min<std::int64_t>(window_, position));
            // The nearest 3-byte match, which is the cheapest of that length.
            const std::uint32_t three = three_at(here);
            Position32& near = nearest_[hash_of(three, near_bits_)];
            const Position32 distance = now - near;
            unsigned length = 2;
            if (distance - 1 < reach && three_at(here - distance) == three) {
                length = common_length(here - distance, here, 3, limit);
                out.push_back(
                    {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
            }
            near = now;
            const std::uint32_t four = load_32(here);
            Position32& head = heads_[hash_of(four, bits_)];
            const Position32 latest = head;
            head = now;
            best = std::max(best, search(here, position, limit, length, latest, out));
            links_[static_cast<std::size_t>(position) & (window_ - 1)] = latest;
        } else if (limit == 3) {
            best = std::max(best, last_three(here, position, out));
        }
        pairs_.enter(here, position);
        return best;
    }

    void set_depth(unsigned depth) override { depth_ = std::min(depth, limits_.depth); }

    void skip(const std::uint8_t* here, std::int64_t position, unsigned limit) override {
        if (limit < format::min_copy_length) return;
        if (limit >= 4) {
            const Position32 now = static_cast<Position32>(position);
            nearest_[hash_of(three_at(here), near_bits_)] = now;
            Position32& head = heads_[hash_of(load_32(here), bits_)];
            links_[static_cast<std::size_t>(position) & (window_ - 1)] = head;
            head = now;
        } else if (limit == 3) {
            nearest_[hash_of(three_at(here), near_bits_)] = static_cast<Position32>(position);
        }
        pairs_.enter(here, position);
    }

  private:
    // At the input's last 3 bytes: only the nearest 3-byte match.
    unsigned last_three(const std::uint8_t* here, std::int64_t position, std::vector<Match>& out) {
        const Position32 now = static_cast<Position32>(position);
        const Position32 reach = static_cast<Position32>(std::min<std::int64_t>(window_, position));
        const std::uint32_t three = three_at(here);
        Position32& near = nearest_[hash_of(three, near_bits_)];
        const Position32 distance = now - near;
        near = now;
        if (distance - 1 < reach && three_at(here - distance) == three) {
            out.push_back({3, static_cast<std::uint16_t>(distance)});
            return 3;
        }
        return 0;
    }

    // Walks the chain of 4-byte prefixes for matches longer than `best`.
    unsigned search(const std::uint8_t* here, std::int64_t position, unsigned limit, unsigned best,
                    Position32 p, std::vector<Match>& out) const {
        const Position32 now = static_cast<Position32>(position);
        const Position32 reach = static_cast<Position32>(std::min<std::int64_t>(window_, position));
        const unsigned good_enough = std::min(limit, limits_.nice_length);
        const std::uint8_t* links = reinterpret_cast<const std::uint8_t*>(links_.data());
        const std::size_t mask = window_ - 1;
        if (best >= good_enough) return best;
        // Only a candidate that agrees on the 4 bytes that end at best + 1 can beat best.
        for (unsigned tries = depth_; tries > 0; --tries) {
            const Position32 distance = now - p;
            if (distance - 1 >= reach) break;
            const std::uint8_t* candidate = here - distance;
            const unsigned end = std::max(best, 3u);
            if (load_32(candidate + end - 3) == load_32(here + end - 3)) {
                const unsigned length = common_length(candidate, here, 0, limit);
                if (length > best) {
                    best = length;
                    out.push_back(
                        {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
                    if (length >= good_enough) break;
                }
            }
            std::memcpy(&p, links + sizeof(Position32) * (p & mask), sizeof p);
        }
        return best > 2 ? best : 0;
    }

    static constexpr Position32 empty = empty_position;
    unsigned window_;
    SearchLimits limits_;
    unsigned depth_ = limits_.depth;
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
