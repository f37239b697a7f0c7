// Decompressing a stream into the work buffer: the data from offset 6, one 0xFF right behind it,
// and never a byte past the buffer's end.
#include "archive_fixture.h"

namespace zq::test {
namespace {

// The text flag picks both the content, prose or random bytes, and the stream type it is imploded
// with.
struct SizeCase {
    const char* name;
    std::size_t size;
    bool text;
};
// GoogleTest finds this by its name and prints the case's name in failures instead of the struct's
// raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkBufferSizes : public ArchiveTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WorkBufferSizes, DataFromOffsetSixThenOneEndMarker) {
    const SizeCase& c = GetParam();
    const Bytes content = c.text ? prose(c.size) : random_bytes(c.size, 11);
    // Another stream behind it: the decoder stops at the end code, whatever follows.
    write_container({dcl::implode(content, c.text ? text_stream : picture_stream),
                     dcl::implode(prose(3000), text_stream)});
    archive().extract_to_work_buffer(item(0));
    EXPECT_EQ(archive().work_fill(), c.size);
    EXPECT_EQ(work_data_bytes(), content);
    // The marker is not part of the fill: with 4096 bytes of data the fill is 4096 and the marker
    // lies at 6 + 4096 = 4102.
    EXPECT_EQ(buffer()[work_data + c.size], ContentArchive::end_marker);
    for (std::size_t i = 0; i < work_data; ++i) EXPECT_EQ(buffer()[i], untouched) << i;
    // The largest stream may leave no byte behind its marker, so the index is tested before it is
    // read; the guard check below applies to all sizes.
    if (work_data + c.size + 1 < buffer().size()) {
        EXPECT_EQ(buffer()[work_data + c.size + 1], untouched);
    }
    EXPECT_TRUE(guard_untouched());
}

// The sizes sit on the edges: no data at all, where the marker lands at offset 6, exact multiples
// of the 4096-byte chunk, and the full capacity.
INSTANTIATE_TEST_SUITE_P(
    Streams, WorkBufferSizes,
    ::testing::Values(SizeCase{"ShortestText", 241, true}, SizeCase{"EmptyStream", 0, false},
                      SizeCase{"OneFullChunk", 4096, false},
                      SizeCase{"SeveralFullChunks", 3 * 4096, true},
                      SizeCase{"LongestTextOfTheIssue", 30678, true},
                      SizeCase{"IntroPictureSize", 64800, false},
                      SizeCase{"LargestThatFits", ContentArchive::work_buffer_capacity, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Data fills offsets 6 to 64805, so the marker's place is 6 + 64800. Both neighbours are checked,
// to catch a marker that overwrites the last pixel.
TEST_F(ArchiveTest, TheIntroPictureEndsWithItsMarkerAt64806) {
    const Bytes picture = random_bytes(64800, 12);
    write_container({dcl::implode(picture, picture_stream)});
    archive().extract_to_work_buffer(item(0));
    EXPECT_EQ(buffer()[64806], 0xFF);
    EXPECT_EQ(buffer()[64805], picture.back());
}

TEST_F(ArchiveTest, AStreamDecodesTheSameAtTheEndOfTheFileAndWithDataBehindIt) {
    const Bytes content = prose(10000);
    const Bytes stream = dcl::implode(content, text_stream);
    write_container({stream});
    archive().extract_to_work_buffer(item(0));
    EXPECT_EQ(work_data_bytes(), content);
    // Random bytes, zeros and a second copy of the stream: none of them may add to the output,
    // because decoding ends at the end code and not at the end of the input.
    for (const Bytes& behind : {random_bytes(5000, 15), Bytes(3, 0x00), stream}) {
        write_container({stream}, 37, behind);
        archive().extract_to_work_buffer(item(0));
        EXPECT_EQ(work_data_bytes(), content);
    }
}

// An extraction does not clear the buffer. After 5000 and then 300 bytes, data offset 300 holds
// the new marker, 301 to 4999 still hold 'L', and 5000 holds the old marker. Whoever reads the
// text must therefore stop at the first marker or at the fill.
TEST_F(ArchiveTest, AShortTextLeavesTheEndOfALongerOneBehindItsMarker) {
    const Bytes long_text(5000, 'L');
    const Bytes short_text = prose(300);
    write_container({dcl::implode(long_text, text_stream), dcl::implode(short_text, text_stream)});
    archive().extract_to_work_buffer(item(0));
    archive().extract_to_work_buffer(item(1));
    EXPECT_EQ(work_data_bytes(), short_text);
    EXPECT_EQ(buffer()[work_data + 300], 0xFF);
    EXPECT_TRUE(std::all_of(buffer().begin() + work_data + 301, buffer().begin() + work_data + 5000,
                            [](std::uint8_t b) { return b == 'L'; }));
    EXPECT_EQ(buffer()[work_data + 5000], 0xFF); // the earlier marker
}

// Calls the decoder's output callback by hand, without a stream, so that the state between two
// chunks can be seen. The fill is set to 0 first because no extraction has started here to do so.
TEST_F(ArchiveTest, EveryChunkIsEndedByTheMarkerAndAnEmptyLastChunkWritesItAgain) {
    write_container({});
    archive().work_fill() = 0;
    Bytes chunk = random_bytes(4096, 13);
    std::uint16_t count = 4096;
    archive().append_to_work_buffer(chunk.data(), &count);
    EXPECT_EQ(archive().work_fill(), 4096);
    EXPECT_EQ(buffer()[work_data + 4096], 0xFF);
    EXPECT_EQ(buffer()[work_data + 4095], chunk.back());

    buffer()[work_data + 2 * 4096] = 0x00; // where the next marker goes
    archive().append_to_work_buffer(chunk.data(), &count);
    EXPECT_EQ(count, 4096); // the callbacks leave the count as it came
    // The second chunk starts where the first one's marker stood and must overwrite it, or a stray
    // 0xFF would remain inside the data.
    EXPECT_EQ(buffer()[work_data + 4096], chunk.front());
    EXPECT_EQ(buffer()[work_data + 2 * 4096], 0xFF);

    // Clearing the marker first proves that the empty chunk writes it again; the fill must stay at
    // 8192.
    buffer()[work_data + 2 * 4096] = 0x00;
    std::uint16_t nothing = 0;
    archive().append_to_work_buffer(chunk.data(), &nothing);
    EXPECT_EQ(archive().work_fill(), 2 * 4096);
    EXPECT_EQ(buffer()[work_data + 2 * 4096], 0xFF);
}

TEST_F(ArchiveTest, AStreamTooLongForTheWorkBufferIsFatalAndWritesNothingPastIt) {
    // One byte too many tests the exact limit. 200000 is also past the 16-bit range: a fill that
    // wrapped would end at 200000 - 3 * 65536 = 3392 and seem to fit.
    for (const std::size_t size :
         {ContentArchive::work_buffer_capacity + 1, std::size_t{65000}, std::size_t{200000}}) {
        SCOPED_TRACE(size);
        write_container({dcl::implode(random_bytes(size, 14), picture_stream)});
        EXPECT_EQ(fatal_reason([&] { archive().extract_to_work_buffer(item(0)); }),
                  "the text p1-r00 \"STREAM 0\" decodes to more than 64999 bytes, more than the "
                  "work buffer holds");
        EXPECT_TRUE(guard_untouched());
        // Chunks that fitted may have been stored before the failure, so the fill need not be 0,
        // only within the capacity.
        EXPECT_LE(archive().work_fill(), ContentArchive::work_buffer_capacity);
    }
    expect_all_handles_closed();
}

class DamagedIntoWorkBuffer : public ArchiveTest,
                              public ::testing::WithParamInterface<dcl::test::DamagedStream> {};

TEST_P(DamagedIntoWorkBuffer, IsFatalAndNamesTheItem) {
    const Bytes good = dcl::implode(prose(800), text_stream);
    // The damaged stream comes last, so no later stream can supply the bytes that a cut-off one
    // lacks. The sound one in front makes it item 1, which the reason must name.
    write_container({good, GetParam().bytes});
    const std::string expected =
        "the text p1-r01 \"STREAM 1\" is damaged: " + std::string(dcl::describe(GetParam().error));
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_work_buffer(item(1)); }), expected);
    expect_all_handles_closed();
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedIntoWorkBuffer,
                         ::testing::ValuesIn(dcl::test::damaged_streams()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zq::test
