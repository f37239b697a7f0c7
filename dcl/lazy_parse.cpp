#include "dcl/lazy_parse.h"

#include <algorithm>

namespace zq::dcl {
namespace {

// What a byte past the copies being compared is reckoned to cost, in bits: about what a copy
// costs a byte where copies are short.
constexpr int byte_bits = 4;
// The next position is searched only after a copy shorter than this: a longer copy is seldom beaten
// there, and on prose the search costs more time than its rare win saves bits.
constexpr unsigned look_ahead_below = 5;
// Which copies may give their last byte to the next one: short ones, where a byte is a large share
// of a copy, and long ones, whose two extra searches cost little beside the positions they skip.
constexpr unsigned trim_short_below = 5;
constexpr unsigned trim_long_from = 16;
// The dearest copy costs 30 bits, less than 7 of the cheapest literals.
constexpr unsigned always_worth = 7;
constexpr int no_literals = 1 << 20; // the price of literals not worth counting

bool may_trim(unsigned length) {
    return length > format::min_copy_length &&
           (length < trim_short_below || length >= trim_long_from);
}

} // namespace

int LazyParser::literals(const std::uint8_t* here, unsigned count) const {
    int bits = 0;
    for (unsigned i = 0; i < count; ++i) bits += static_cast<int>(costs_.literal(here[i]));
    return bits;
}

int LazyParser::price(unsigned length, unsigned distance) const {
    return static_cast<int>(length == format::min_copy_length
                                ? costs_.short_copy(distance)
                                : costs_.length(length) + costs_.distance(distance));
}

// The longest match found, unless a copy that short costs more than its literals (a length-2 or
// 3 copy far back can): then the longest shorter one that costs less, if any.
LazyParser::Offer LazyParser::find(const std::uint8_t* here, std::int64_t position,
                                   std::int64_t end) {
    found_.clear();
    if (finder_.find(here, position, limit_at(position, end), found_) == 0) return {};
    for (std::size_t i = found_.size(); i-- > 0;) {
        const Match match = found_[i];
        if (match.length < always_worth &&
            price(match.length, match.distance) >= literals(here, match.length))
            continue;
        // Matches come by increasing length, each at the nearest distance that reaches it, so the
        // one before, when it is one byte shorter, is the nearest of that length. A length-2 copy
        // needs the pair's own match, the only one near enough for it.
        const unsigned shorter = match.length - 1u;
        const bool below = i > 0 && found_[i - 1].length == shorter;
        unsigned shorter_distance = below ? found_[i - 1].distance : match.distance;
        if (shorter < format::min_copy_length || (shorter == format::min_copy_length && !below))
            shorter_distance = 0;
        return {match.length, match.distance, shorter_distance};
    }
    return {};
}

std::int64_t LazyParser::parse(const std::uint8_t* here, std::int64_t position, std::int64_t stop,
                               std::int64_t end, std::vector<Step>& steps) {
    const std::uint8_t* const origin = here - position;
    std::int64_t entered = position; // the first position not yet entered into the finder
    auto search = [&](std::int64_t at) {
        for (; entered < at; ++entered)
            finder_.skip(origin + entered, entered, limit_at(entered, end));
        entered = at + 1;
        return find(origin + at, at, end);
    };
    auto take = [&](unsigned length, unsigned distance) {
        steps.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
    };
    // An offer's bits less what the bytes it covers are reckoned to cost.
    auto value = [&](const Offer& offer, std::int64_t at) {
        return offer.length == 0 ? static_cast<int>(costs_.literal(origin[at])) - byte_bits
                                 : price(offer.length, offer.distance) -
                                       byte_bits * static_cast<int>(offer.length);
    };

    std::int64_t at = position;
    Offer current;
    Offer next; // the offer at at + 1, when `next_known`
    bool current_known = false;
    bool next_known = false;
    // Past `stop` the parse only finishes the copies it has chosen, so that it reads no further
    // than one longest match past it.
    while (at < stop || current_known) {
        if (!current_known) current = search(at);
        current_known = false;
        const unsigned length = current.length;
        if (length == 0) {
            take(1, 0);
            ++at;
            current = next;
            current_known = next_known;
            next_known = false;
            continue;
        }
        const bool look = length < nice_length_ && at < stop;
        // A literal and then the next position's copy, when that costs less than this copy and
        // the bytes that the other covers more.
        if (look && at + 1 < end && (next_known || length < look_ahead_below)) {
            if (!next_known) next = search(at + 1);
            next_known = false;
            if (next.length > length &&
                static_cast<int>(costs_.literal(origin[at])) + price(next.length, next.distance) -
                        price(length, current.distance) <
                    byte_bits * static_cast<int>(next.length + 1 - length)) {
                take(1, 0);
                ++at;
                current = next;
                current_known = true;
                continue;
            }
        }
        next_known = false;
        // This copy one byte shorter, when the copy at its last byte then costs less than this
        // copy and the one after it.
        if (look && may_trim(length) && at + length < end) {
            const Offer last = search(at + length - 1);
            const Offer after = search(at + length);
            const int copy_price = price(length, current.distance);
            int trimmed_price =
                length - 1 < always_worth ? literals(origin + at, length - 1) : no_literals;
            const bool trimmed_copy = current.shorter_distance != 0 &&
                                      price(length - 1, current.shorter_distance) < trimmed_price;
            if (trimmed_copy) trimmed_price = price(length - 1, current.shorter_distance);
            if (trimmed_price + value(last, at + length - 1) + byte_bits <
                copy_price + value(after, at + length)) {
                if (trimmed_copy) {
                    take(length - 1, current.shorter_distance);
                } else {
                    for (unsigned i = 1; i < length; ++i) take(1, 0);
                }
                at += length - 1;
                current = last;
                next = after;
                current_known = next_known = true;
                continue;
            }
            take(length, current.distance);
            at += length;
            current = after;
            current_known = true;
            continue;
        }
        take(length, current.distance);
        at += length;
    }
    for (; entered < at; ++entered) finder_.skip(origin + entered, entered, limit_at(entered, end));
    return at;
}

} // namespace zq::dcl
