// Decompressing a stream into a file of the current directory: it replaces a file of that name,
// and only a complete file ever takes the name.
#include "archive_fixture.h"
#include "tests/support/file_size_limit.h"

#include <sys/stat.h>

namespace zq::test {
namespace {

namespace fs = std::filesystem;

TEST_F(ArchiveTest, AFileIsWrittenWholeAndReplacesAnEarlierOne) {
    const Bytes module = random_bytes(3 * 4096, 21); // ends with an empty chunk
    const Bytes text = prose(9000);
    write_container({dcl::implode(module, picture_stream), dcl::implode(text, text_stream)});
    write_file("ZQ#49_1.MOD", random_bytes(100000, 22));
    write_file("zq49text.001", Bytes(50, 'x')); // DOS names match whatever the case

    archive().extract_to_file(item(0), main_module_name);
    archive().extract_to_file(item(1), "ZQ49TEXT.001");
    // A kind 3 title: 12 characters, blank-padded, then the NUL.
    archive().extract_to_file(item(1), std::string_view("OLVASS.TXT  \0", 13));

    EXPECT_EQ(read_file("ZQ#49_1.MOD"), module);
    EXPECT_EQ(read_file("zq49text.001"), text); // the earlier entry keeps its spelling
    EXPECT_EQ(read_file("OLVASS.TXT"), text);
    EXPECT_EQ(directory_listing(), (std::set<std::string>{program_file_name, "ZQ#49_1.MOD",
                                                          "zq49text.001", "OLVASS.TXT"}));
    expect_all_handles_closed();
}

// What lies in the way: a link under the target's name is replaced, and entries under the names
// that the DOS hands out for new files are passed by; nothing outside the folder changes.
TEST_F(ArchiveTest, LinksAndTakenNamesInTheFolderAreNeverWrittenThrough) {
    const Bytes text = prose(5000);
    write_container({dcl::implode(text, text_stream)});
    const ScratchFolder outside("zq-archive-outside");
    const Bytes kept = random_bytes(300, 25);
    write_file(outside / "kept", kept);
    fs::create_symlink(outside / "kept", "OUT.BIN");
    fs::create_symlink(outside / "kept", "00000000"); // the first fresh name of a run
    fs::create_symlink(outside / "made", "00000001"); // a link to nothing yet
    fs::create_directory("00000002");
    auto before = directory_listing();

    archive().extract_to_file(item(0), "OUT.BIN");

    EXPECT_FALSE(fs::is_symlink("OUT.BIN"));
    EXPECT_EQ(read_file("OUT.BIN"), text);
    EXPECT_EQ(read_file(outside / "kept"), kept);
    EXPECT_FALSE(fs::exists(outside / "made"));
    EXPECT_EQ(directory_listing(), before);
    for (const char* name : {"00000000", "00000001"}) EXPECT_TRUE(fs::is_symlink(name)) << name;
    expect_all_handles_closed();
}

// One way for an extraction to a file to fail: what it does to the directory first, and the
// reason that the fatal error must carry.
struct FileFailure {
    const char* name;
    const char* target;
    std::function<void()> prepare;
    std::string reason;
    std::optional<std::uint64_t> disk_room = {}; // a disk that holds no file larger than this
};
void PrintTo(const FileFailure& f, std::ostream* os) {
    *os << f.name;
}

const Bytes earlier = Bytes(20000, 'E');

std::vector<FileFailure> file_failures() {
    return {
        {"DamagedStream", "OUT.BIN", [] { write_file("OUT.BIN", earlier); },
         "the text p1-r01 \"STREAM 1\" is damaged: the input ends before the end-of-stream code"},
        {"NoRoom", "OUT.BIN", [] { write_file("OUT.BIN", earlier); },
         "cannot write OUT.BIN: the disk is full", 5000},
        {"NameIsADirectory", "OUT.BIN", [] { fs::create_directory("OUT.BIN"); },
         "cannot replace OUT.BIN in the current directory: Access denied"},
        {"EarlierFileIsReadOnly", "OUT.BIN",
         [] {
             write_file("OUT.BIN", earlier);
             fs::permissions("OUT.BIN", fs::perms::owner_read | fs::perms::group_read);
         },
         "cannot replace OUT.BIN in the current directory: Access denied"},
        {"InvalidName", "OUT?.BIN", [] {},
         "cannot create OUT?.BIN in the current directory: Invalid file name or path"},
        {"NameOutsideTheDirectory", "../OUT.BIN", [] {},
         "cannot create ../OUT.BIN in the current directory: Invalid file name or path"},
    };
}

class FileFailures : public ArchiveTest, public ::testing::WithParamInterface<FileFailure> {};

TEST_P(FileFailures, AreFatalAndLeaveTheEarlierFileAndNothingElse) {
    const FileFailure& f = GetParam();
    const Bytes good = dcl::implode(random_bytes(10000, 23), picture_stream);
    Bytes damaged = dcl::implode(random_bytes(10000, 24), picture_stream);
    damaged.resize(damaged.size() / 2); // last in the archive: the input ends early
    write_container({good, damaged});
    const std::size_t stream = std::string(f.name) == "DamagedStream" ? 1 : 0;

    f.prepare();
    const auto before = directory_listing();
    EXPECT_EQ(fatal_reason([&] {
                  std::optional<FileSizeLimit> full;
                  if (f.disk_room) full.emplace(*f.disk_room);
                  archive().extract_to_file(item(stream), f.target);
              }),
              f.reason);

    EXPECT_EQ(directory_listing(), before);
    if (fs::is_regular_file("OUT.BIN")) {
        EXPECT_EQ(read_file("OUT.BIN"), earlier);
    }
    EXPECT_FALSE(fs::exists("../OUT.BIN"));
    expect_all_handles_closed();
}

INSTANTIATE_TEST_SUITE_P(Failures, FileFailures, ::testing::ValuesIn(file_failures()),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream that decodes to other bytes than the builder recorded: as the file would be, as the
// text would be; neither takes a name or reaches the reader.
TEST_F(ArchiveTest, BytesThatDoNotMatchTheirCheckAreDamage) {
    const Bytes content = random_bytes(10000, 25);
    write_container({dcl::implode(content, picture_stream)});
    write_file("OUT.BIN", earlier);
    const StreamCheck whole = stream_check_of(content);
    struct Mismatch {
        StreamCheck expected;
        std::string fault;
    };
    for (const Mismatch& m :
         {Mismatch{{whole.length + 1, whole.crc32}, "it holds 10000 bytes instead of 10001"},
          Mismatch{{whole.length, whole.crc32 ^ 0x80u},
                   "its CRC-32 is " + crc32_hex(whole.crc32) + " instead of " +
                       crc32_hex(whole.crc32 ^ 0x80u)}}) {
        SCOPED_TRACE(m.fault);
        StreamItem spoilt = item(0);
        spoilt.expected = m.expected;
        const std::string reason = "the text p1-r00 \"STREAM 0\" is damaged: " + m.fault;
        EXPECT_EQ(fatal_reason([&] { archive().extract_to_file(spoilt, "OUT.BIN"); }), reason);
        EXPECT_EQ(read_file("OUT.BIN"), earlier);
        EXPECT_EQ(directory_listing(), (std::set<std::string>{program_file_name, "OUT.BIN"}));
        EXPECT_EQ(fatal_reason([&] { archive().extract_to_work_buffer(spoilt); }), reason);
    }
    archive().extract_to_file(item(0), "OUT.BIN");
    EXPECT_EQ(read_file("OUT.BIN"), content);
    expect_all_handles_closed();
}

} // namespace
} // namespace zq::test
