// The decompression kit as the program calls it: request sizes, chunk sizes, the work area.
#include "dcl/implode.h"
#include "platform/explode.h"
#include "tests/dcl/sample_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zq::dcl::test {
namespace {

// What one run of the kit did, as seen from its callbacks. The flag starts true and is and-ed with
// each check, so a single buffer outside the work area leaves it false for good.
struct KitRun {
    std::uint16_t result = 0;
    std::vector<std::uint16_t> read_requests;
    std::vector<std::uint16_t> write_sizes;
    Bytes output;
    bool buffers_inside_work_area = true;
};

// Runs the kit over `input` as an archive file read from its start, `most` bytes at most a read.
KitRun run_kit(const Bytes& input, std::uint16_t most = platform::explode_read_request) {
    // Garbage first: the work area needs no initialisation.
    const auto work = std::make_unique<platform::ExplodeWorkArea>();
    // A nonzero fill makes any reliance on a zeroed work area show up as wrong output.
    std::memset(static_cast<void*>(work.get()), 0xcd, sizeof(platform::ExplodeWorkArea));
    const auto* area_begin = reinterpret_cast<const std::uint8_t*>(work.get());
    const auto* area_end = area_begin + sizeof(platform::ExplodeWorkArea);
    KitRun run;
    // The end may equal area_end, since a buffer can reach up to the last byte of the area.
    auto inside = [&](const std::uint8_t* buffer, std::uint16_t count) {
        return buffer >= area_begin && buffer + count <= area_end;
    };
    std::size_t offset = 0;
    auto read = [&](std::uint8_t* buffer, std::uint16_t* count) -> std::uint16_t {
        // Recorded before the size is limited below, so the tests see what the kit asked for and
        // not what it got.
        run.read_requests.push_back(*count);
        run.buffers_inside_work_area &= inside(buffer, *count);
        // The minimum is at most *count, itself 16 bits wide, so the cast loses nothing. Once the
        // input is used up it is 0, the sign of its end.
        const auto placed = static_cast<std::uint16_t>(
            std::min<std::size_t>({*count, most, input.size() - offset}));
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(offset), placed, buffer);
        offset += placed;
        return placed;
    };
    auto write = [&](std::uint8_t* buffer, std::uint16_t* count) {
        run.write_sizes.push_back(*count);
        run.buffers_inside_work_area &= inside(buffer, *count);
        // Copied during the call, because the kit fills the same work area again for later chunks.
        run.output.insert(run.output.end(), buffer, buffer + *count);
    };
    run.result = platform::explode(read, write, *work);
    return run;
}

class ChunkSizeTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ChunkSizeTest, FullChunksThenTheRestEvenWhenEmpty) {
    // The length alone decides the expected chunks, whatever the content.
    const Bytes original = random_bytes(GetParam(), 9);
    const KitRun run = run_kit(implode(original));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output, original);
    // 10000 bytes give 4096, 4096 and 1808. For 8192 a closing write of 0 bytes follows two full
    // ones, and an empty input gives just that one empty write.
    std::vector<std::uint16_t> expected(original.size() / 4096, 4096);
    expected.push_back(static_cast<std::uint16_t>(original.size() % 4096));
    EXPECT_EQ(run.write_sizes, expected);
    EXPECT_TRUE(run.buffers_inside_work_area);
}

INSTANTIATE_TEST_SUITE_P(OutputLengths, ChunkSizeTest,
                         testing::Values(0, 1, 4095, 4096, 8192, 10000, 3 * 4096 + 1, 40960));

TEST(ExplodeKit, EveryReadAsksFor2048Bytes) {
    const Bytes stream = implode(random_bytes(12000, 8));
    // More than 5 full requests of data, so at least 6 reads are needed and the check below cannot
    // pass on a single one.
    ASSERT_GT(stream.size(), 5u * 2048);
    const KitRun run = run_kit(stream);
    ASSERT_EQ(run.result, 0);
    EXPECT_GE(run.read_requests.size(), 6u);
    for (auto request : run.read_requests) EXPECT_EQ(request, 2048);
    EXPECT_TRUE(run.buffers_inside_work_area);
}

// The kit reads ahead in blocks and so takes in bytes of the following stream. They must change
// neither the output nor how it is divided into writes.
TEST(ExplodeKit, AStreamFollowedByOtherDataDecodesAsAtTheEndOfAFile) {
    const Bytes original = prose(9000);
    Bytes archive = implode(original, {.mode = LiteralMode::Ascii});
    const KitRun alone = run_kit(archive);
    const Bytes other = implode(random_bytes(5000, 6));
    archive.insert(archive.end(), other.begin(), other.end());
    const KitRun followed = run_kit(archive);
    ASSERT_EQ(alone.result, 0);
    ASSERT_EQ(followed.result, 0);
    EXPECT_EQ(followed.output, original);
    EXPECT_EQ(followed.write_sizes, alone.write_sizes);
}

TEST(ExplodeKit, ReadsThatPlaceLessThanAskedStillDecode) {
    const Bytes original = prose(10000);
    // With at most 5 bytes placed per read, the kit must go by the returned count; it still asks
    // for the full size each time and not for the part it lacks.
    const KitRun run = run_kit(implode(original), 5);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output, original);
    for (auto request : run.read_requests) EXPECT_EQ(request, 2048);
}

// Any nonzero result will do: the kit's numbers are not matched to the error each sample names.
TEST(ExplodeKit, ADamagedStreamGivesANonzeroResult) {
    for (const auto& damaged : damaged_streams())
        EXPECT_NE(run_kit(damaged.bytes).result, 0) << damaged.name;
}

} // namespace
} // namespace zq::dcl::test
