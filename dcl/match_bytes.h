#pragma once
// Byte comparisons and hashes that both match searches use.
#include "dcl/format.h"
#include "dcl/match_finder.h"
#include "dcl/search_positions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zq::dcl::search {

// Tables grow with the expected input up to 2^16 entries, so that small inputs start quickly.
inline unsigned hash_bits_for(std::size_t size) {
    return std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(size)), 8, 16);
}

inline unsigned hash_of(std::uint32_t key, unsigned bits) {
    return (key * 0x9E3779B1u) >> (32 - bits);
}

inline std::uint32_t load_32(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

inline std::uint32_t pair_at(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}
inline std::uint32_t three_at(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
}

// How many of the 8 bytes from `a + length` and `b + length` on are equal, added to `length`.
inline unsigned word_common_length(const std::uint8_t* a, const std::uint8_t* b, unsigned length) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    const std::uint64_t differ = x ^ y;
    if (differ == 0) return length + 8;
    const int first = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                 : std::countl_zero(differ);
    return length + static_cast<unsigned>(first) / 8;
}

// How many bytes from `a` on equal those from `b` on, counting from `length` up to `limit`.
inline unsigned common_length(const std::uint8_t* a, const std::uint8_t* b, unsigned length,
                              unsigned limit) {
    while (length + 8 <= limit) {
        const unsigned equal = word_common_length(a, b, length);
        if (equal < length + 8) return equal;
        length = equal;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

// How many bytes just before `a` equal those just before `b`, up to `limit`.
inline unsigned common_length_before(const std::uint8_t* a, const std::uint8_t* b, unsigned limit) {
    unsigned length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a - length - 8, 8);
        std::memcpy(&y, b - length - 8, 8);
        if (const std::uint64_t differ = x ^ y; differ != 0) {
            const int last = std::endian::native == std::endian::little ? std::countl_zero(differ)
                                                                        : std::countr_zero(differ);
            return length + static_cast<unsigned>(last) / 8;
        }
        length += 8;
    }
    while (length < limit && a[-1 - static_cast<std::ptrdiff_t>(length)] ==
                                 b[-1 - static_cast<std::ptrdiff_t>(length)])
        ++length;
    return length;
}

// Positions kept as their low 32 bits: a distance is their difference modulo 2^32, and an entry
// counts only while that difference is at most the window and the position. An older entry (or
// one that wrapped around after 4 GiB) only ever offers bytes that are compared before use, so no
// table needs clearing. `empty_position` lies more than a window before position 0.
using Position32 = std::uint32_t;
inline constexpr Position32 empty_position = ~Position32{0} - 2 * format::max_window;

// The distance from `position` back to `entry`, or 0 when the entry lies out of reach.
inline Position32 distance_to(Position32 entry, std::int64_t position, unsigned window) {
    const Position32 distance = static_cast<Position32>(position) - entry;
    const Position32 reach = static_cast<Position32>(std::min<std::int64_t>(window, position));
    return distance - 1 < reach ? distance : 0;
}

// The latest position of each 3-byte prefix (by hash), where the tree search starts.
class PrefixHeads {
  public:
    explicit PrefixHeads(unsigned hash_bits)
        : bits_(hash_bits), heads_(std::size_t{1} << hash_bits, empty_position) {}

    // The prefix's latest position before `position`, which takes its place.
    Position32 replace(const std::uint8_t* here, std::int64_t position) {
        return std::exchange(heads_[hash_of(three_at(here), bits_)],
                             static_cast<Position32>(position));
    }

  private:
    unsigned bits_;
    std::vector<Position32> heads_;
};

// The latest position of each byte pair (by hash: an entry is checked before use), for the one
// length-2 match a position offers: the nearest, which is the cheapest.
class PairIndex {
  public:
    explicit PairIndex(unsigned hash_bits)
        : bits_(hash_bits), last_(std::size_t{1} << hash_bits, empty_position) {}

    void find(const std::uint8_t* here, std::int64_t position, std::vector<Match>& out) const {
        const Position32 distance = distance_to(last_[hash_of(pair_at(here), bits_)], position,
                                                format::max_short_copy_distance);
        if (distance != 0 && pair_at(here - distance) == pair_at(here))
            out.push_back({format::min_copy_length, static_cast<std::uint16_t>(distance)});
    }
    void enter(const std::uint8_t* here, std::int64_t position) {
        last_[hash_of(pair_at(here), bits_)] = static_cast<Position32>(position);
    }

  private:
    unsigned bits_;
    std::vector<Position32> last_;
};

// A search for matches of 3 bytes or more, with the length-2 match and the ends of the input
// handled around it. `Longer` enters a position with enter(here, position, limit, out), which
// also appends its matches when `out` is given and returns the longest (0: none).
template <class Longer>
class WithPairs final : public MatchFinder {
  public:
    WithPairs(unsigned window, SearchLimits limits, unsigned hash_bits)
        : longer_(window, limits, hash_bits), pairs_(hash_bits) {}

    unsigned find(const std::uint8_t* here, std::int64_t position, unsigned limit,
                  std::vector<Match>& out) override {
        if (limit < format::min_copy_length) return 0;
        const std::size_t first = out.size();
        pairs_.find(here, position, out);
        unsigned best = out.size() > first ? format::min_copy_length : 0;
        if (limit >= 3) best = std::max(best, longer_.enter(here, position, limit, &out));
        pairs_.enter(here, position);
        return best;
    }

    void skip(const std::uint8_t* here, std::int64_t position, unsigned limit) override {
        if (limit < format::min_copy_length) return;
        if (limit >= 3) longer_.enter(here, position, limit, nullptr);
        pairs_.enter(here, position);
    }

    SearchPoint search(const std::uint8_t* data, std::int64_t origin, std::int64_t end,
                       SearchPoint point, std::int64_t stop, unsigned nice,
                       MatchTable& table) override {
        return search_positions(*this, data, origin, end, point, stop, nice, table);
    }

  private:
    Longer longer_;
    PairIndex pairs_;
};

} // namespace zq::dcl::search
