#include "dcl/lazy_parse.h"

#include <algorithm>

namespace zq::dcl {
namespace {

// A copy this long is good: the next position, which would have to beat it, is searched less.
constexpr unsigned good_length = 8;

unsigned limit_at(std::int64_t position, std::int64_t end) {
    return static_cast<unsigned>(std::min<std::int64_t>(end - position, format::max_copy_length));
}

} // namespace

// The longest match found, unless a copy that short costs more than its literals (a length-2 or
// 3 copy far back can): then the longest shorter one that costs less, if any.
LazyParser::Best LazyParser::find(const std::uint8_t* here, std::int64_t position,
                                  std::int64_t end) {
    found_.clear();
    if (finder_.find(here, position, limit_at(position, end), found_) == 0) return {};
    for (auto match = found_.rbegin(); match != found_.rend(); ++match) {
        // The dearest copy costs 30 bits, less than 7 of the cheapest literals.
        if (match->length >= 7 || worth(here, match->length, match->distance))
            return {match->length, match->distance};
    }
    return {};
}

int LazyParser::price(const Best& copy) const {
    return static_cast<int>(copy.length == format::min_copy_length
                                ? costs_.short_copy(copy.distance)
                                : costs_.length(copy.length) + costs_.distance(copy.distance));
}

bool LazyParser::worth(const std::uint8_t* here, unsigned length, unsigned distance) const {
    unsigned literals = 0;
    for (unsigned i = 0; i < length; ++i) literals += costs_.literal(here[i]);
    const unsigned copy = length == format::min_copy_length
                              ? costs_.short_copy(distance)
                              : costs_.length(length) + costs_.distance(distance);
    return copy < literals;
}

std::int64_t LazyParser::parse(const std::uint8_t* here, std::int64_t position, std::int64_t stop,
                               std::int64_t end, std::vector<Step>& steps) {
    auto skip_to = [&](std::int64_t from, std::int64_t to) {
        for (; from < to; ++from) finder_.skip(here + (from - position), from, limit_at(from, end));
    };
    auto take = [&](unsigned length, unsigned distance) {
        steps.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
    };

    std::int64_t at = position;
    Best current;
    bool current_found = false; // whether `current` holds the best copy at `at`
    while (at < stop || current_found) {
        const std::uint8_t* byte = here + (at - position);
        if (!current_found) current = find(byte, at, end);
        current_found = false;
        if (current.length == 0) {
            take(1, 0);
            ++at;
            continue;
        }
        std::int64_t entered = at + 1;
        if (current.length < nice_length_ && at + 1 < end) {
            // A literal and then the next position's copy, when that costs less than this copy
            // and the bytes that the other covers more, at 4 bits a byte (about what a copy
            // costs a byte here).
            // Past a good length the look ahead tries a quarter of the candidates.
            const bool good = current.length >= good_length;
            if (good) finder_.set_depth(std::max(depth_ / 4, 1u));
            const Best next = find(byte + 1, at + 1, end);
            if (good) finder_.set_depth(depth_);
            entered = at + 2;
            if (next.length > current.length &&
                static_cast<int>(costs_.literal(byte[0]) + price(next)) - price(current) <
                    4 * static_cast<int>(next.length + 1 - current.length)) {
                take(1, 0);
                ++at;
                current = next;
                current_found = true;
                continue;
            }
        }
        take(current.length, current.distance);
        skip_to(entered, at + current.length);
        at += current.length;
    }
    return at;
}

} // namespace zq::dcl
