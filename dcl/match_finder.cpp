#include "dcl/match_finder.h"

#include "dcl/format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zq::dcl {
namespace {

constexpr unsigned hash_bits = 16;
constexpr std::int32_t no_position = -1;

unsigned hash_of_three(const std::uint8_t* bytes) {
    const std::uint32_t key = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
    return (key * 0x9E3779B1u) >> (32 - hash_bits);
}

unsigned pair_at(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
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

MatchTable find_matches(std::span<const std::uint8_t> data, unsigned window, unsigned max_chain) {
    MatchTable table;
    const std::size_t size = data.size();
    const std::uint8_t* const bytes = data.data();
    table.starts_.reserve(size + 1);
    table.matches_.reserve(size);

    std::vector<std::int32_t> chain_heads(std::size_t{1} << hash_bits, no_position);
    std::vector<std::int32_t> chain_links(window, no_position); // by position modulo the window
    std::vector<std::int32_t> last_pair(std::size_t{1} << 16, no_position);
    const std::size_t window_mask = window - 1;
    std::size_t searched_from = 0; // positions before this lie inside a longest copy

    for (std::size_t i = 0; i < size; ++i) {
        table.starts_.push_back(static_cast<std::uint32_t>(table.matches_.size()));
        const std::size_t remaining = size - i;
        if (remaining < format::min_copy_length) continue;
        const unsigned limit =
            static_cast<unsigned>(std::min<std::size_t>(remaining, format::max_copy_length));
        const unsigned pair = pair_at(bytes + i);
        const bool has_three = remaining >= 3;
        const unsigned hash = has_three ? hash_of_three(bytes + i) : 0;

        if (i >= searched_from) {
            if (const auto p = last_pair[pair];
                p != no_position && i - p <= format::max_short_copy_distance)
                table.matches_.push_back({2, static_cast<std::uint16_t>(i - p)});
            unsigned best = 2;
            std::int32_t p = has_three ? chain_heads[hash] : no_position;
            for (unsigned tries = max_chain; p != no_position && i - p <= window && tries > 0;
                 --tries) {
                const std::uint8_t* candidate = bytes + p;
                if (candidate[best] == bytes[i + best]) {
                    const unsigned length = common_length(candidate, bytes + i, limit);
                    if (length > best) {
                        best = length;
                        table.matches_.push_back({static_cast<std::uint16_t>(length),
                                                  static_cast<std::uint16_t>(i - p)});
                        if (length == limit) break;
                    }
                }
                p = chain_links[static_cast<std::size_t>(p) & window_mask];
            }
            if (best == format::max_copy_length) searched_from = i + best;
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
