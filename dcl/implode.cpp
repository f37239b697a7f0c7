#include "dcl/implode.h"

#include "dcl/bit_writer.h"
#include "dcl/format.h"
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace zq::dcl {
namespace {

constexpr SearchLimits search_limits{};

struct DictionaryChoice {
    unsigned size;
    unsigned bits;
};
constexpr std::array<DictionaryChoice, 3> dictionaries = {{{1024, 4}, {2048, 5}, {4096, 6}}};

unsigned dictionary_bits(unsigned size) {
    for (const auto& choice : dictionaries)
        if (choice.size == size) return choice.bits;
    throw std::invalid_argument("the dictionary size must be 1024, 2048 or 4096 bytes");
}

void put_literal(BitWriter& out, std::uint8_t byte, bool ascii_literals) {
    if (ascii_literals) {
        const auto code = format::literal_codes[byte];
        out.put(std::uint32_t{code.bits} << 1, 1 + code.length);
    } else {
        out.put(std::uint32_t{byte} << 1, 1 + 8);
    }
}

void put_length(BitWriter& out, unsigned length) {
    const unsigned symbol = format::length_symbols[length];
    const auto code = format::length_codes[symbol];
    out.put(1u | (std::uint32_t{code.bits} << 1), 1 + code.length);
    out.put(length - format::length_bases[symbol], format::length_extra_bits[symbol]);
}

void put_distance(BitWriter& out, unsigned distance, unsigned low_count) {
    const unsigned offset = distance - 1;
    const auto code = format::distance_codes[offset >> low_count];
    out.put(code.bits, code.length);
    out.put(offset & ((1u << low_count) - 1), low_count);
}

std::vector<std::uint8_t> encode(const Parse& parse, std::span<const std::uint8_t> data,
                                 bool ascii_literals, unsigned dictionary_bits) {
    std::vector<std::uint8_t> stream;
    stream.reserve(2 + (parse.bits + 16 + 7) / 8);
    stream.push_back(ascii_literals ? format::ascii_literals : format::binary_literals);
    stream.push_back(static_cast<std::uint8_t>(dictionary_bits));
    BitWriter out(stream);
    std::size_t at = 0;
    for (const Step step : parse.steps) {
        if (step.length == 1) {
            put_literal(out, data[at], ascii_literals);
        } else {
            put_length(out, step.length);
            put_distance(out, step.distance,
                         step.length == format::min_copy_length ? format::short_copy_low_bits
                                                                : dictionary_bits);
        }
        at += step.length;
    }
    put_length(out, format::end_of_stream_length);
    out.finish();
    return stream;
}

} // namespace

std::vector<std::uint8_t> implode(std::span<const std::uint8_t> data, ImplodeOptions options) {
    const unsigned bits = dictionary_bits(options.dictionary);
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("implode takes at most 2 GB at a time");
    const bool try_binary =
        options.mode == LiteralMode::Binary || options.mode == LiteralMode::Auto;
    const bool try_ascii = options.mode == LiteralMode::Ascii || options.mode == LiteralMode::Auto;
    if (!try_binary && !try_ascii) throw std::invalid_argument("unknown literal mode");

    // The matches do not depend on the literal mode, so one search serves both parses.
    const MatchTable matches = find_matches(data, options.dictionary, search_limits);
    Parse best;
    bool best_is_ascii = false;
    if (try_binary) best = optimal_parse(data, matches, CostModel(false, bits));
    if (try_ascii) {
        Parse ascii = optimal_parse(data, matches, CostModel(true, bits));
        if (!try_binary || ascii.bits < best.bits) {
            best = std::move(ascii);
            best_is_ascii = true;
        }
    }
    return encode(best, data, best_is_ascii, bits);
}

} // namespace zq::dcl
