// Every level's stream decodes to its input, in whatever pieces the input arrives.
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "dcl/match_finder.h"
#include "tests/dcl/sample_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

namespace zq::dcl::test {
namespace {

struct Kind {
    std::string name;
    Bytes (*make)();
};

// Past 256 KiB: the encoder works in blocks of that size, and copies must cross their seams.
constexpr std::size_t past_a_block = 300'000;

Bytes across_blocks() {
    Bytes data;
    while (data.size() < past_a_block) {
        for (const Bytes& part : {prose(7000), long_runs(3000), random_bytes(900, 3)})
            data.insert(data.end(), part.begin(), part.end());
    }
    return data;
}

const Kind kinds[] = {
    {"Empty", [] { return Bytes{}; }},
    {"OneByte", [] { return Bytes{0x41}; }},
    {"Prose", [] { return prose(20000); }},
    {"Random", [] { return random_bytes(9000, 7); }},
    {"LongRuns", [] { return long_runs(12000); }},
    {"OnlyPairsRepeat", [] { return only_pairs_repeat(); }},
    {"AcrossBlocks", &across_blocks},
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

class LevelRoundTrip : public testing::TestWithParam<std::tuple<unsigned, Kind>> {};

TEST_P(LevelRoundTrip, ExplodeGivesBackTheInput) {
    const auto& [level, kind] = GetParam();
    const Bytes input = kind.make();
    for (const LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii, LiteralMode::Auto}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Bytes stream = implode(input, {.mode = mode, .level = level});
        const auto result = explode(stream);
        ASSERT_TRUE(result.ok()) << describe(result.error);
        EXPECT_EQ(result.bytes, input);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoundTrip,
                         testing::Combine(testing::Range(fastest_level, smallest_level + 1),
                                          testing::ValuesIn(kinds)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The same stream whether the input comes whole or in pieces of awkward sizes, also when Auto
// settles on a mode after the first block.
TEST(Imploder, PiecesGiveTheSameStreamAsTheWhole) {
    const Bytes input = across_blocks();
    for (const unsigned level : {1u, 4u, 6u, 9u}) {
        SCOPED_TRACE(level);
        const ImplodeOptions options{.mode = LiteralMode::Auto, .dictionary = 2048, .level = level};
        Bytes binary;
        Bytes ascii;
        auto to_binary = [&](std::span<const std::uint8_t> b) {
            binary.insert(binary.end(), b.begin(), b.end());
        };
        auto to_ascii = [&](std::span<const std::uint8_t> b) {
            ascii.insert(ascii.end(), b.begin(), b.end());
        };
        Imploder imploder(options, to_binary, to_ascii);
        std::size_t at = 0;
        for (const std::size_t piece : {1u, 7u, 4097u, 100'000u, 262'144u, 1u}) {
            const std::size_t count = std::min(piece, input.size() - at);
            imploder.write(std::span(input).subspan(at, count));
            at += count;
        }
        imploder.write(std::span(input).subspan(at));
        imploder.finish();
        const Bytes& kept = imploder.smaller() == LiteralMode::Ascii ? ascii : binary;
        EXPECT_EQ(kept, implode(input, options));
        EXPECT_EQ(explode(kept).bytes, input);
    }
}

// The search of the next block runs beside the parse only once two blocks are at hand. In long
// runs it starts inside a long copy, whose positions it must pass over as one search would.
TEST(Imploder, AThreadSearchingAheadGivesTheSameStream) {
    constexpr std::size_t size = 5 * 256 * 1024;
    Bytes mixed;
    while (mixed.size() < size) {
        const Bytes more = across_blocks();
        mixed.insert(mixed.end(), more.begin(), more.end());
    }
    for (const Bytes& input : {mixed, long_runs(size)}) {
        for (unsigned level = 3; level <= smallest_level; ++level) {
            SCOPED_TRACE(level);
            EXPECT_EQ(implode(input, {.level = level, .threads = 2}),
                      implode(input, {.level = level}));
        }
    }
}

// The chain levels search a block a segment at a time on up to 4 threads, each segment by a finder
// that first enters the window before it, unless it searched the segment before.
TEST(Imploder, PartsSearchedSideBySideGiveTheSameStream) {
    const Bytes input = across_blocks();
    Bytes mixed;
    while (mixed.size() < 5 * 256 * 1024) mixed.insert(mixed.end(), input.begin(), input.end());
    for (const Bytes& data : {mixed, long_runs(mixed.size())}) {
        for (unsigned level = 3; level <= 6; ++level) {
            SCOPED_TRACE(level);
            const Bytes alone = implode(data, {.level = level});
            for (const unsigned threads : {3u, 4u, 9u}) {
                SCOPED_TRACE(threads);
                EXPECT_EQ(implode(data, {.level = level, .threads = threads}), alone);
            }
        }
    }
}

// The chain search starts afresh at every segment cut, where a copy across the cut may end at a
// position it no longer searches; the parse then ends the copy at the cut, for one copy more.
// Without that, each cut costs hundreds of literals.
TEST(Imploder, ACopyAcrossASearchCutCostsACopyMore) {
    Bytes periodic(200'000);
    for (std::size_t i = 0; i < periodic.size(); ++i) periodic[i] = "cut"[i % 3];
    const std::size_t cuts = periodic.size() / search_segment;
    const std::size_t uncut = implode(periodic, {.level = smallest_level}).size();
    for (unsigned level = 3; level < smallest_level; ++level) {
        SCOPED_TRACE(level);
        EXPECT_LE(implode(periodic, {.level = level}).size(), uncut + 3 * cuts);
    }
}

// A writer that fails stops the encoding, with the search ahead still running; the failure
// reaches the caller and the search is waited for before its tables go.
TEST(Imploder, AFailingWriterStopsTheSearchAheadToo) {
    const Bytes input = long_runs(5 * 256 * 1024);
    std::size_t written = 0;
    auto fail_soon = [&](std::span<const std::uint8_t> bytes) {
        written += bytes.size();
        if (written > 1000) throw std::runtime_error("disk full");
    };
    EXPECT_THROW(
        {
            Imploder imploder({.level = 6, .threads = 2}, fail_soon, fail_soon);
            imploder.write(input);
            imploder.finish();
        },
        std::runtime_error);
}

TEST(Imploder, AHigherLevelIsNeverLarger) {
    for (const Bytes& input : {prose(40000), across_blocks(), long_runs(20000)}) {
        std::size_t previous = SIZE_MAX;
        for (unsigned level = fastest_level; level <= smallest_level; ++level) {
            const std::size_t size = implode(input, {.level = level}).size();
            EXPECT_LE(size, previous) << "level " << level;
            previous = size;
        }
    }
}

TEST(Imploder, RejectsALevelThatDoesNotExist) {
    for (const unsigned level : {0u, 10u})
        EXPECT_THROW(implode(prose(10), {.level = level}), std::invalid_argument) << level;
}

} // namespace
} // namespace zq::dcl::test
