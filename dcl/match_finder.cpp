#include "dcl/match_finder.h"

#include "dcl/format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zq::dcl {
namespace {

constexpr std::int32_t no_position = -1;

// Tables grow with the input up to 2^16 entries, so that small inputs start quickly.
unsigned hash_bits_for(std::size_t size) {
    return std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(size)), 8, 16);
}

unsigned hash_of(std::uint32_t key, unsigned bits) {
    return (key * 0x9E3779B1u) >> (32 - bits);
}

std::uint32_t load_32(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

std::uint32_t pair_at(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}
std::uint32_t three_at(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
}

// How many bytes from `a` on equal those from `b` on, up to `limit`.
unsigned common_length(const std::uint8_t* a, const std::uint8_t* b, unsigned limit) {
    unsigned length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (const std::uint64_t differ = x ^ y; differ != 0) {
            const int first = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                         : std::countl_zero(differ);
            return length + static_cast<unsigned>(first) / 8;
        }
        length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

} // namespace

MatchTable find_matches(std::span<const std::uint8_t> data, unsigned window, SearchLimits limits) {
    MatchTable table;
    const std::size_t size = data.size();
    const std::uint8_t* const bytes = data.data();
    table.starts_.reserve(size + 1);
    table.matches_.reserve(size);

    const unsigned hash_bits = hash_bits_for(size);
    std::vector<std::int32_t> chain_heads(std::size_t{1} << hash_bits, no_position);
    std::vector<std::int32_t> chain_links(window, no_position); // by position modulo the window
    // The latest position of each byte pair (by hash: an entry is checked before use).
    std::vector<std::int32_t> last_pair(std::size_t{1} << hash_bits, no_position);
    const std::size_t window_mask = window - 1;
    std::size_t searched_from = 0; // positions before this lie inside a long match

    for (std::size_t i = 0; i < size; ++i) {
        table.starts_.push_back(static_cast<std::uint32_t>(table.matches_.size()));
        const std::size_t remaining = size - i;
        if (remaining < format::min_copy_length) continue;
        const unsigned limit =
            static_cast<unsigned>(std::min<std::size_t>(remaining, format::max_copy_length));
        const unsigned pair = hash_of(pair_at(bytes + i), hash_bits);
        const bool has_three = remaining >= 3;
        const unsigned hash = has_three ? hash_of(three_at(bytes + i), hash_bits) : 0;

        if (i >= searched_from) {
            if (const auto p = last_pair[pair]; p != no_position &&
                                                i - p <= format::max_short_copy_distance &&
                                                pair_at(bytes + p) == pair_at(bytes + i))
                table.matches_.push_back({2, static_cast<std::uint16_t>(i - p)});
            unsigned best = 2;
            std::int32_t p = has_three ? chain_heads[hash] : no_position;
            for (unsigned tries = limits.max_chain;
                 p != no_position && i - p <= window && tries > 0; --tries) {
                const std::uint8_t* candidate = bytes + p;
                // Only a candidate that agrees on the bytes up to best + 1 can beat best.
                const bool may_beat =
                    best < 3 ? candidate[0] == bytes[i] && candidate[1] == bytes[i + 1] &&
                                   candidate[2] == bytes[i + 2]
                             : load_32(candidate + best - 3) == load_32(bytes + i + best - 3);
                if (may_beat) {
                    const unsigned length = common_length(candidate, bytes + i, limit);
                    if (length > best) {
                        best = length;
                        table.matches_.push_back({static_cast<std::uint16_t>(length),
                                                  static_cast<std::uint16_t>(i - p)});
                        if (length >= std::min(limit, limits.nice_length)) break;
                    }
                }
                p = chain_links[static_cast<std::size_t>(p) & window_mask];
            }
            if (best >= limits.nice_length) searched_from = i + best;
        }

        if (has_three) {
            chain_links[i & window_mask] = chain_heads[hash];
            chain_heads[hash] = static_cast<std::int32_t>(i);
        }
        last_pair[pair] = static_cast<std::int32_t>(i);
    }
    table.starts_.push_back(static_cast<std::uint32_t>(table.matches_.size()));
    return table;
}

} // namespace zq::dcl
