/*
 * Checks the encoder mainly by decoding its streams again, over inputs that stress different kinds
 * of matches, with each literal mode and dictionary size. A round trip alone would also pass for
 * an encoder that compresses badly, so further tests compare a stream with a known one, set upper
 * limits on sizes, and check which mode Auto picks. The last test covers dictionary sizes that
 * must be refused.
 */
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "tests/dcl/sample_data.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace zq::dcl::test {
namespace {

struct NamedInput {
    std::string name;
    Bytes bytes;
};

std::vector<NamedInput> round_trip_inputs() {
    // Joining unlike parts makes one stream switch between literals, long copies and copies of two
    // bytes.
    Bytes mixed = prose(5000);
    for (const Bytes& part : {random_bytes(3000, 11), long_runs(4000), only_pairs_repeat()})
        mixed.insert(mixed.end(), part.begin(), part.end());
    return {
        {"Empty", {}},
        {"OneByte", {0x41}},
        {"TwoBytes", {0xff, 0xff}},
        {"Exactly4096", prose(4096)},
        {"Exactly8192", random_bytes(8192, 1)},
        {"OnlyPairsRepeat", only_pairs_repeat()},
        {"LongRuns", long_runs(12000)},
        {"RandomBytes", random_bytes(10000, 2)},
        {"Prose", prose(30000)},
        {"Mixed", mixed},
    };
}

struct ModeChoice {
    std::string name;
    LiteralMode mode;
};

// GoogleTest finds these overloads by argument type and prints the name in place of the whole
// input.
void PrintTo(const NamedInput& input, std::ostream* out) {
    *out << input.name;
}
void PrintTo(const ModeChoice& mode, std::ostream* out) {
    *out << mode.name;
}
const ModeChoice mode_choices[] = {
    {"Binary", LiteralMode::Binary}, {"Ascii", LiteralMode::Ascii}, {"Auto", LiteralMode::Auto}};

class RoundTripTest : public testing::TestWithParam<std::tuple<NamedInput, ModeChoice, unsigned>> {
};

TEST_P(RoundTripTest, ExplodeGivesBackTheInput) {
    const auto& [input, mode, dictionary] = GetParam();
    const Bytes stream = implode(input.bytes, {.mode = mode.mode, .dictionary = dictionary});
    // Even empty input gives 4 bytes: two of header and a 16-bit end code.
    ASSERT_GE(stream.size(), 4u);
    // Auto may settle on either mode, so its first byte cannot be foretold here.
    if (mode.mode != LiteralMode::Auto) {
        EXPECT_EQ(stream[0], mode.mode == LiteralMode::Ascii ? 1 : 0);
    }
    // The second byte is a shift count: 4, 5 and 6 stand for 1024, 2048 and 4096.
    EXPECT_EQ(64u << stream[1], dictionary);
    const auto result = explode(stream);
    ASSERT_TRUE(result.ok()) << describe(result.error);
    EXPECT_EQ(result.bytes, input.bytes);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RoundTripTest,
                         testing::Combine(testing::ValuesIn(round_trip_inputs()),
                                          testing::ValuesIn(mode_choices),
                                          testing::Values(1024u, 2048u, 4096u)),
                         [](const auto& info) {
                             // Test names must be unique and without spaces or dashes, as in
                             // Prose_Ascii_2048.
                             return std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name + "_" +
                                    std::to_string(std::get<2>(info.param));
                         });

TEST(Implode, ReproducesTheReferenceVector) {
    EXPECT_EQ(implode(reference_text(), {.mode = LiteralMode::Binary, .dictionary = 1024}),
              reference_stream());
}

TEST(Implode, AutoKeepsTheSmallerOfBothModes) {
    for (const Bytes& input : {prose(20000), random_bytes(20000, 4), long_runs(20000)}) {
        const auto binary = implode(input, {.mode = LiteralMode::Binary});
        const auto ascii = implode(input, {.mode = LiteralMode::Ascii});
        const auto chosen = implode(input, {.mode = LiteralMode::Auto});
        // On equal sizes the binary stream is the one kept.
        EXPECT_EQ(chosen, binary.size() <= ascii.size() ? binary : ascii);
    }
    EXPECT_EQ(implode(prose(20000))[0], 1) << "text should go in ASCII mode";
    EXPECT_EQ(implode(random_bytes(20000, 4))[0], 0) << "noise should go in binary mode";
}

TEST(Implode, SavesWithLengthTwoCopiesAlone) {
    const Bytes input = only_pairs_repeat();
    std::set<std::tuple<int, int, int>> triples;
    // Written as i + 2 < size because size - 2 would wrap around for an input shorter than two
    // bytes.
    for (std::size_t i = 0; i + 2 < input.size(); ++i)
        ASSERT_TRUE(triples.insert({input[i], input[i + 1], input[i + 2]}).second)
            << "the input must hold no copy of 3 bytes or more";
    // Every literal costs 9 bits in binary mode; beat that and some length-2 copy was used.
    const std::size_t literals_only = 2 + (9 * input.size() + 16 + 7) / 8;
    const auto stream = implode(input, {.mode = LiteralMode::Binary, .dictionary = 1024});
    // The input has 512 bytes, so literals alone take 2 + 4631 / 8 = 580 bytes and the stream must
    // stay below 522. The margin of a tenth keeps a few stray copies from being enough.
    EXPECT_LT(stream.size(), literals_only * 9 / 10);
}

TEST(Implode, TakesCopiesOfTheGreatestLength) {
    // 5,000 equal bytes: one literal and ten copies of 24 bits each if copies reach 518 bytes;
    // copies of at most 263 bytes would need 19 copies of 23 bits, about 60 bytes in all.
    const Bytes run(5000, 0x55);
    // One literal of 9 bits, 240 bits of copies and the 16-bit end code make 265 bits, or 34
    // bytes; with the header that is 36, so 40 leaves little slack.
    EXPECT_LE(implode(run, {.mode = LiteralMode::Binary}).size(), 40u);
}

TEST(Implode, RejectsADictionaryTheFormatLacks) {
    EXPECT_THROW(implode(prose(10), {.mode = LiteralMode::Binary, .dictionary = 3000}),
                 std::invalid_argument);
    // 8192 is a power of two like the accepted sizes, but would need a shift of 7, which the
    // decoder refuses.
    EXPECT_THROW(implode(prose(10), {.mode = LiteralMode::Binary, .dictionary = 8192}),
                 std::invalid_argument);
}

} // namespace
} // namespace zq::dcl::test
