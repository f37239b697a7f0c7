// The tree search at the top level finds every length at the nearest distance that reaches it,
// also where its walks are long: runs that repeat with short steps, start in any phase and end at
// any point, with earlier runs of the same pattern in the window.
#include "dcl/implode_levels.h"
#include "dcl/match_finder.h"
#include "tests/dcl/sample_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zq::dcl::test {
namespace {

// Runs of short patterns over two letters, in any phase and of any length, now and then ended by a
// random byte.
Bytes repeating_runs(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    const unsigned steps[] = {1, 2, 3, 4, 5, 8, 13};
    Bytes data;
    while (data.size() < size) {
        const unsigned step = steps[below(std::size(steps))];
        Bytes pattern(step);
        for (auto& byte : pattern) byte = static_cast<std::uint8_t>('a' + below(2));
        const unsigned phase = below(step);
        for (unsigned length = 1 + below(1500), i = 0; i < length; ++i)
            data.push_back(pattern[(phase + i) % step]);
        if (below(4) == 0) data.push_back(static_cast<std::uint8_t>(below(256)));
    }
    data.resize(size);
    return data;
}

// Lines of one repeating pattern, all as long, each ended by a random byte: the repeats of
// neighbouring lines end at the same point.
Bytes equal_lines(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data;
    while (data.size() < size) {
        for (unsigned i = 0; i < 37; ++i) data.push_back("ab"[i % 2]);
        data.push_back(static_cast<std::uint8_t>(random() % 256));
    }
    data.resize(size);
    return data;
}

// For each position, the matches of 3 bytes or more that find() must give, by increasing
// distance: each longer than all nearer ones.
std::vector<std::vector<Match>> nearest_matches(const Bytes& data, unsigned window) {
    const std::size_t size = data.size();
    std::vector<std::vector<Match>> matches(size);
    std::vector<unsigned> best(size, format::min_copy_length);
    std::vector<unsigned> equal(size + 1);
    for (unsigned distance = 1; distance <= window && distance < size; ++distance) {
        equal[size] = 0;
        for (std::size_t p = size; p-- > distance;)
            equal[p] = data[p] == data[p - distance] ? equal[p + 1] + 1 : 0;
        for (std::size_t p = distance; p < size; ++p) {
            const unsigned length = std::min<unsigned>(equal[p], limit_at(p, size));
            if (length > best[p]) {
                matches[p].push_back(
                    {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
                best[p] = length;
            }
        }
    }
    return matches;
}

struct Input {
    std::string name;
    Bytes data;
    unsigned window;
};

void PrintTo(const Input& input, std::ostream* out) {
    *out << input.name;
}

class TreeSearch : public testing::TestWithParam<Input> {};

TEST_P(TreeSearch, FindsEveryLengthAtItsNearestDistance) {
    const Input& input = GetParam();
    const Bytes& data = input.data;
    const auto expected = nearest_matches(data, input.window);
    // The finder reads a window before each position.
    Bytes padded(input.window, 0);
    padded.insert(padded.end(), data.begin(), data.end());
    const std::uint8_t* start = padded.data() + input.window;
    auto finder = make_match_finder(input.window, level_settings[8].search, data.size());
    std::vector<Match> found;
    for (std::size_t p = 0; p < data.size(); ++p) {
        const unsigned limit = limit_at(static_cast<std::int64_t>(p), data.size());
        // Positions that are only entered change the tree as well.
        if (p % 3 == 1) {
            finder->skip(start + p, static_cast<std::int64_t>(p), limit);
            continue;
        }
        found.clear();
        finder->find(start + p, static_cast<std::int64_t>(p), limit, found);
        std::erase_if(found, [](Match m) { return m.length == format::min_copy_length; });
        ASSERT_EQ(found.size(), expected[p].size()) << "at " << p;
        for (std::size_t i = 0; i < found.size(); ++i) {
            ASSERT_EQ(found[i].length, expected[p][i].length) << "at " << p << ", match " << i;
            ASSERT_EQ(found[i].distance, expected[p][i].distance) << "at " << p << ", match " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TreeSearch,
                         testing::Values(Input{"RepeatingRuns", repeating_runs(40000, 1), 1024},
                                         Input{"RepeatingRunsWide", repeating_runs(20000, 2), 4096},
                                         Input{"EqualLines", equal_lines(20000, 3), 4096},
                                         Input{"LongRuns", long_runs(12000), 4096},
                                         Input{"Prose", prose(12000), 4096}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zq::dcl::test
