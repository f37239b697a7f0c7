/*
 * Checks the decoder through both of its forms: one takes a whole stream and returns bytes with an
 * error, the other pulls input from a reader and pushes chunks to a writer, using a workspace the
 * caller owns. Streams come from hand-written bytes, from implode, or from the shared damaged
 * samples. PiecewiseReader stands between a stream and the second form, so the tests can limit
 * each read and watch how far reading had come at each write.
 */
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "tests/dcl/sample_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

namespace zq::dcl::test {
namespace {

Bytes text_of(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Explode, DecodesHandMadeStreams) {
    struct Case {
        Bytes stream;
        Bytes expected;
    };
    // Both streams open with 0x00 for binary literals and 0x04 for a dictionary of 64 << 4 = 1024
    // bytes.
    const Case cases[] = {
        {reference_stream(), reference_text()},
        // 'A', then a length-3 copy from 1 byte back (overlapping), then the end code.
        {{0x00, 0x04, 0x82, 0x3e, 0x04, 0xfc, 0x03}, text_of("AAAA")},
    };
    for (const auto& c : cases) {
        const auto result = explode(c.stream);
        ASSERT_TRUE(result.ok()) << describe(result.error);
        EXPECT_EQ(result.bytes, c.expected);
    }
}

// The expected bytes are decoded before the junk is added, so the comparison shows the effect of
// the extra input alone.
TEST(Explode, IgnoresWhatFollowsTheEndCode) {
    Bytes stream = implode(prose(5000));
    const auto expected = explode(stream);
    ASSERT_TRUE(expected.ok());
    const Bytes junk = random_bytes(3000, 7);
    stream.insert(stream.end(), junk.begin(), junk.end());
    EXPECT_EQ(explode(stream).bytes, expected.bytes);
}

class DamagedStreamTest : public testing::TestWithParam<DamagedStream> {};

// The output must be empty even when the fault comes late: the truncated sample loses only its
// last byte, after nearly all of its text could be decoded, and a caller must not receive that
// part.
TEST_P(DamagedStreamTest, StopsWithItsOwnError) {
    const auto result = explode(GetParam().bytes);
    EXPECT_EQ(result.error, GetParam().error) << describe(result.error);
    EXPECT_TRUE(result.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedStreamTest, testing::ValuesIn(damaged_streams()),
                         [](const auto& info) { return info.param.name; });

// The insertion reports false for a text already in the set, so two errors sharing a description
// fail here.
TEST(Explode, EachFaultHasItsOwnDescription) {
    std::set<std::string_view> seen;
    for (auto error :
         {ExplodeError::None, ExplodeError::BadLiteralMode, ExplodeError::BadDictionary,
          ExplodeError::DistanceTooFar, ExplodeError::InputEnded, ExplodeError::WriteRefused}) {
        EXPECT_FALSE(describe(error).empty());
        EXPECT_TRUE(seen.insert(describe(error)).second) << describe(error);
    }
}

// Repeats of every period the copy routine tells apart (a byte, shorter than a word, shorter than
// a block, longer), each over copies that end short of, at and past the overlap.
TEST(Explode, CopiesOfEveryDistanceAndLengthDecode) {
    Bytes original;
    std::uint32_t seed = 20;
    for (std::size_t period : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 33, 255, 256, 1000, 4096})
        for (std::size_t repeat : {2, 7, 8, 9, 16, 17, 100, 518, 2000}) {
            // A fresh seed for each pattern keeps the encoder from finding long matches in earlier
            // patterns, which would replace the distance meant to be tested.
            const Bytes pattern = random_bytes(period, seed++);
            // The first period bytes are new and the other repeat bytes can be copied from period
            // back: period 3 with repeat 7 gives 10 bytes, 7 of them within reach of an
            // overlapping copy at distance 3.
            for (std::size_t i = 0; i < period + repeat; ++i)
                original.push_back(pattern[i % period]);
            // Random bytes between the patterns keep one repeat from running on into the next.
            const Bytes gap = random_bytes(5, seed++);
            original.insert(original.end(), gap.begin(), gap.end());
        }
    for (auto mode : {LiteralMode::Binary, LiteralMode::Ascii}) {
        const auto result = explode(implode(original, {.mode = mode}));
        ASSERT_TRUE(result.ok()) << describe(result.error);
        EXPECT_TRUE(result.bytes == original);
    }
}

// Feeds a stream in pieces of a given size, as a reader that places less than it is asked for.
struct PiecewiseReader {
    // Held by reference, so the stream must outlive the reader.
    const Bytes& stream;
    std::size_t piece;
    std::size_t offset = 0;
    int calls_after_end = 0;

    std::size_t operator()(std::span<std::uint8_t> buffer) {
        // Tested before the offset moves, so the call that hands out the last bytes is not
        // counted, only those that find nothing left.
        if (offset == stream.size()) ++calls_after_end;
        // At the end the remaining size makes this 0, which tells the decoder that the input is
        // over.
        const std::size_t count = std::min({piece, buffer.size(), stream.size() - offset});
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(offset), count, buffer.begin());
        offset += count;
        return count;
    }
};

TEST(Explode, ShortReadsDecodeTheSameAsWholeOnes) {
    Bytes original = prose(20000);
    const Bytes noise = random_bytes(6000, 3);
    original.insert(original.end(), noise.begin(), noise.end());
    const Bytes stream = implode(original, {.mode = LiteralMode::Ascii, .dictionary = 2048});
    // One workspace serves all the runs, so what an earlier run left in it must not affect the
    // next.
    const auto work = std::make_unique<ExplodeWorkspace>();
    for (std::size_t piece : {1, 3, 7, 8, 9, 1000, 2048}) {
        PiecewiseReader reader{stream, piece};
        Bytes output;
        // The chunk is copied out at once, as its memory belongs to the decoder's workspace and is
        // reused; returning true asks for more.
        auto writer = [&](std::span<const std::uint8_t> chunk) {
            output.insert(output.end(), chunk.begin(), chunk.end());
            return true;
        };
        EXPECT_EQ(explode(reader, writer, *work), ExplodeError::None) << "piece " << piece;
        EXPECT_EQ(output, original) << "piece " << piece;
        // Once a read has returned 0 the decoder must not ask again.
        EXPECT_LE(reader.calls_after_end, 1) << "piece " << piece;
    }
}

// Where the reads fall between the writes is part of what a caller sees: how much of the stream
// had been read when each chunk went out, and how many reads it took in all, whole or cut short.
TEST(Explode, ReadsAndWritesInterleaveAsTheyAlwaysHave) {
    Bytes original = prose(30000);
    const Bytes noise = random_bytes(9000, 4);
    original.insert(original.end(), noise.begin(), noise.end());
    // The optimal parse, the stream these figures were taken from.
    const Bytes whole = implode(original, {.mode = LiteralMode::Ascii, .level = 9});
    // Half a stream has no end code, so decoding fails partway; only the chunks completed before
    // that are written, which gives 7 writes against 10 for the whole.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    struct Case {
        const Bytes& stream;
        std::size_t piece;
        std::vector<std::size_t> read_at_writes;
        std::size_t reads;
    };
    // The read totals include the one that finds the end: 24407 bytes in pieces of 2048 take 12
    // reads and then an empty thirteenth. The 39000 decoded bytes make 9 full chunks and a rest,
    // hence 10 writes.
    const Case cases[] = {
        {whole, 9, {1701, 3249, 4779, 6309, 7812, 9342, 10872, 15372, 21303, 24407}, 2713},
        {whole, 13, {1703, 3250, 4784, 6318, 7813, 9347, 10868, 15379, 21307, 24407}, 1879},
        {whole, 2048, {2048, 4096, 6144, 8192, 8192, 10240, 12288, 16384, 22528, 24407}, 13},
        {cut, 9, {1701, 3249, 4779, 6309, 7812, 9342, 10872}, 1357},
    };
    const auto work = std::make_unique<ExplodeWorkspace>();
    for (const auto& c : cases) {
        PiecewiseReader reader{c.stream, c.piece};
        std::size_t reads = 0;
        auto counting_reader = [&](std::span<std::uint8_t> buffer) {
            ++reads;
            return reader(buffer);
        };
        std::vector<std::size_t> read_at_writes;
        auto writer = [&](std::span<const std::uint8_t>) {
            // The counting reader passes calls on to this same reader object, so its offset is the
            // amount read up to this write.
            read_at_writes.push_back(reader.offset);
            return true;
        };
        // The result is left unchecked because the cut stream is meant to end in an error.
        explode(counting_reader, writer, *work);
        EXPECT_EQ(read_at_writes, c.read_at_writes) << "piece " << c.piece;
        EXPECT_EQ(reads, c.reads) << "piece " << c.piece;
    }
}

TEST(Explode, StopsWhenTheWriterRefuses) {
    const Bytes stream = implode(random_bytes(3 * explode_chunk_size + 100, 5));
    const auto work = std::make_unique<ExplodeWorkspace>();
    // The output is three full chunks and a rest of 100 bytes, so these indexes refuse the first
    // chunk, the last full one and the final short one.
    for (int refuse_at : {0, 2, 3}) {
        PiecewiseReader reader{stream, explode_read_size};
        int writes = 0;
        // The count rises even on the refused call, so refuse_at + 1 writes in all means that none
        // followed the refusal.
        auto writer = [&](std::span<const std::uint8_t>) { return writes++ != refuse_at; };
        EXPECT_EQ(explode(reader, writer, *work), ExplodeError::WriteRefused);
        EXPECT_EQ(writes, refuse_at + 1);
    }
}

} // namespace
} // namespace zq::dcl::test
