// Finding a stream: back from the end of the program's file to the archive, then forward by the
// stream's offset, whatever the size of the image in front of it.
#include "archive_fixture.h"

namespace zq::test {
namespace {

class LocatorTest : public ArchiveTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LocatorTest, ReadsFromTheArchiveOffsetWhateverTheImageInFront) {
    write_container({dcl::implode(prose(700), text_stream),
                     dcl::implode(random_bytes(5000, 1), picture_stream)},
                    GetParam(), random_bytes(300, 2));
    const Bytes& bytes = archive_bytes();
    for (const std::uint32_t offset :
         {0u, offsets()[1], offsets()[1] + 3, static_cast<std::uint32_t>(bytes.size() - 10)}) {
        SCOPED_TRACE(offset);
        archive().open_archive_at(offset);
        std::array<std::uint8_t, 2048> chunk{};
        std::uint16_t count = chunk.size();
        const std::uint16_t got = archive().read_archive_chunk(chunk.data(), &count);
        EXPECT_EQ(count, chunk.size()); // the callback leaves the count as asked
        // Past the stream's end, up to the end of the file; then nothing more.
        const std::size_t expected = std::min<std::size_t>(chunk.size(), bytes.size() - offset);
        ASSERT_EQ(got, expected);
        EXPECT_TRUE(std::equal(chunk.begin(), chunk.begin() + got, bytes.begin() + offset));
        if (got < chunk.size()) {
            EXPECT_EQ(archive().read_archive_chunk(chunk.data(), &count), 0);
        }
        archive().close_archive();
    }
    archive().extract_to_work_buffer(item(0));
    EXPECT_EQ(work_data_bytes(), prose(700));
}

INSTANTIATE_TEST_SUITE_P(ImageSizes, LocatorTest, ::testing::Values(0, 1, 5, 179818));

TEST_F(ArchiveTest, BytesAppendedBehindTheArchiveMakeEveryExtractionFail) {
    const std::vector<Bytes> contents = {prose(241), prose(9000), random_bytes(4096, 3),
                                         random_bytes(20000, 4)};
    std::vector<Bytes> streams;
    for (std::size_t i = 0; i < contents.size(); ++i)
        streams.push_back(dcl::implode(contents[i], i < 2 ? text_stream : picture_stream));
    write_container(streams, 37, {}, {0x00});
    // More extractions than there are DOS handles: each failure closes what it opened.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < contents.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string damaged = "the text p1-r0" + std::to_string(i) + " \"STREAM " +
                                        std::to_string(i) + "\" is damaged: ";
            EXPECT_THAT(fatal_reason([&] { archive().extract_to_work_buffer(item(i)); }),
                        ::testing::StartsWith(damaged));
            EXPECT_THAT(fatal_reason([&] { archive().extract_to_file(item(i), "OUT.BIN"); }),
                        ::testing::StartsWith(damaged));
        }
    }
    EXPECT_EQ(directory_listing(), std::set<std::string>{program_file_name});
    expect_all_handles_closed();
}

// A program file that lost the front of its archive: the locator reaches back past its start.
TEST_F(ArchiveTest, ALocatorBeforeTheStartOfTheFileSaysTheArchiveLiesOutsideIt) {
    write_container({dcl::implode(prose(500), text_stream)}, 37);
    const Bytes whole = read_file(program_file_name);
    write_file(program_file_name, Bytes(whole.begin() + 38, whole.end()));
    const std::string reason = "the archive lies outside ZQ#49.EXE: the file is shorter than the "
                               "archive's " +
                               std::to_string(archive_bytes().size()) + " bytes";
    EXPECT_EQ(fatal_reason([&] { archive().open_archive_at(0); }), reason);
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_work_buffer(item(0)); }), reason);
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_file(item(0), "OUT.TXT"); }), reason);
    EXPECT_EQ(directory_listing(), std::set<std::string>{program_file_name});
    EXPECT_EQ(buffer()[work_data], untouched);
    expect_all_handles_closed();
}

TEST_F(ArchiveTest, AMissingProgramFileIsFatalForEveryReader) {
    write_container({dcl::implode(prose(500), text_stream)});
    std::filesystem::rename(program_file_name, "OTHER.EXE");
    const std::string reason =
        "cannot open ZQ#49.EXE in the current directory: No such file or directory";
    EXPECT_EQ(fatal_reason([&] { archive().open_archive_at(0); }), reason);
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_work_buffer(item(0)); }), reason);
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_file(item(0), "OUT.TXT"); }), reason);
    EXPECT_EQ(directory_listing(), std::set<std::string>{"OTHER.EXE"});
    EXPECT_EQ(buffer()[work_data], untouched);
}

TEST_F(ArchiveTest, AReadErrorIsFatalWithItsReason) {
    // A file that opens but cannot be read, and shows a size of 0: an empty archive lies
    // within it.
    write_container({});
    std::filesystem::remove(program_file_name);
    std::filesystem::create_symlink("/proc/self/mem", program_file_name);
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_work_buffer(item(0)); }),
              "cannot read ZQ#49.EXE in the current directory: Access denied");
    EXPECT_EQ(fatal_reason([&] { archive().extract_to_file(item(0), "OUT.TXT"); }),
              "cannot read ZQ#49.EXE in the current directory: Access denied");
    EXPECT_EQ(directory_listing(), std::set<std::string>{program_file_name});
}

} // namespace
} // namespace zq::test
