/*
 * Drives the DOS calls for files, keys, memory and program end, and checks them against real files
 * in the current directory and against what the host recorded. A DosResult carries a handle, a
 * byte count, a position or a segment, depending on the call, or an error when it fails. Open
 * handles, file pointers and directory entries persist between the calls of a test, so the order
 * of steps matters. Files are often prepared through create_with, which leaves its handle open for
 * the test to close or go on using.
 */
#include "pc_fixture.h"
#include "platform/detail/dos_files.h"
#include "platform/program_exit.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace zq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DosTest : public PcTest {
  protected:
    Dos& dos() { return pc().dos(); }
    // Attribute 0x20 is the ordinary archive bit; tests that need a read-only file pass 0x21
    // instead. The returned handle is still open, with its pointer behind the last byte written.
    std::uint16_t create_with(std::string_view name, const Bytes& content) {
        const DosResult h = dos().create_file(name, 0x20);
        EXPECT_TRUE(h.ok());
        EXPECT_EQ(dos().write_file(static_cast<std::uint16_t>(h.value), content).value,
                  content.size());
        return static_cast<std::uint16_t>(h.value);
    }
    // Byte i holds the value i, so a byte read back tells its own position. This works up to 256
    // bytes, after which the values repeat.
    static Bytes numbers(int n) {
        Bytes b(n);
        for (int i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
        return b;
    }
    // Goes round the DOS layer to see what is really on disk. A missing file also reads as empty,
    // so an empty result does not prove that the file exists.
    static std::string read_host_file(const std::filesystem::path& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(DosTest, CreateWriteCloseOpenRead) {
    const auto h = create_with("OUT.DAT", {'a', 'b', 'c'});
    EXPECT_GE(h, DosFiles::first_file_handle);
    EXPECT_TRUE(dos().close_file(h).ok());
    EXPECT_EQ(read_host_file("OUT.DAT"), "abc");

    const DosResult r = dos().open_file("out.dat", 0);
    ASSERT_TRUE(r.ok());
    Bytes buffer(10);
    EXPECT_EQ(dos().read_file(static_cast<std::uint16_t>(r.value), buffer).value, 3u);
    // At the end of the file a read succeeds with a count of 0 and leaves the buffer alone, so the
    // c from the first read is still there.
    EXPECT_EQ(dos().read_file(static_cast<std::uint16_t>(r.value), buffer).value, 0u);
    EXPECT_EQ(buffer[2], 'c');
}

TEST_F(DosTest, CreateTruncatesAnExistingFileWhateverTheCaseOfItsName) {
    { std::ofstream("old.txt") << "a long earlier content"; }
    const auto h = create_with("OLD.TXT", {'n', 'e', 'w'});
    dos().close_file(h);
    EXPECT_EQ(read_host_file("old.txt"), "new");
    // Fails only if the upper-case spelling has taken the place of the old one. On a host that
    // ignores case both names answer for the same file, which is allowed.
    EXPECT_FALSE(std::filesystem::exists("OLD.TXT") && !std::filesystem::exists("old.txt"));
}

// Whatever stands under the name that is not a plain file, the create call refuses it and
// writes nothing anywhere.
TEST_F(DosTest, CreateNeverWritesThroughALinkNorIntoAnythingButAPlainFile) {
    const ScratchFolder outside("zq-dos-outside");
    { std::ofstream(outside / "kept") << "kept"; }
    std::filesystem::create_symlink(outside / "kept", "LINK.TXT");
    // The target does not exist, so a create that followed the link would make it outside the
    // folder; its absence is checked below.
    std::filesystem::create_symlink(outside / "made", "DANGLING.TXT");
    std::filesystem::create_directory("DIR.TXT");
    // Opening a pipe to write normally blocks until someone reads, so a create that did not look
    // at the type first could hang here.
    ASSERT_EQ(::mkfifo("PIPE.TXT", 0644), 0);
    // The lower-case link.txt checks that the match without regard to case finds the link too,
    // instead of making a second entry beside it.
    for (const char* name : {"LINK.TXT", "link.txt", "DANGLING.TXT", "DIR.TXT", "PIPE.TXT"})
        EXPECT_EQ(dos().create_file(name, 0x20).error(), DosError::AccessDenied) << name;
    EXPECT_EQ(read_host_file(outside / "kept"), "kept");
    EXPECT_FALSE(std::filesystem::exists(outside / "made"));
    EXPECT_EQ(dos().open_file("LINK.TXT", 1).error(),
              DosError::AccessDenied); // nor opened to write
}

TEST_F(DosTest, CreateUniqueFileGivesFreshNamesAndPassesTakenOnes) {
    { std::ofstream("00000001") << "taken"; }
    // A link to nowhere looks absent to a check that follows links, yet its name is taken and must
    // be passed over.
    std::filesystem::create_symlink("/nowhere", "00000002");
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        const UniqueFile file = dos().create_unique_file(0x20);
        ASSERT_TRUE(file.result.ok());
        EXPECT_EQ(dos().write_file(static_cast<std::uint16_t>(file.result.value), {{'n'}}).value,
                  1u);
        dos().close_file(static_cast<std::uint16_t>(file.result.value));
        names.push_back(file.name);
    }
    // 00000000 is free, 00000001 is a file and 00000002 a link, so the second call ends at
    // 00000003.
    EXPECT_EQ(names, (std::vector<std::string>{"00000000", "00000003"}));
    EXPECT_EQ(read_host_file("00000000"), "n");
    EXPECT_EQ(read_host_file("00000001"), "taken");
    EXPECT_TRUE(std::filesystem::is_symlink("00000002"));
    // A second DOS in the same folder, as a second program would be, passes the first one's.
    DosFiles other;
    // The new object has handed out no names itself, so it has to find 00000000 to 00000003 taken
    // on disk before it reaches 00000004.
    const UniqueFile third = other.create_unique(0x20);
    EXPECT_EQ(third.name, "00000004");
}

TEST_F(DosTest, ReplaceFileTakesTheNameOverAFileOrALinkInOneStep) {
    const ScratchFolder outside("zq-dos-outside");
    { std::ofstream(outside / "kept") << "kept"; }
    std::filesystem::create_symlink(outside / "kept", "LINK.TXT");
    { std::ofstream("old.txt") << "earlier"; }
    // NEW.TXT comes twice: the first time the name is free, the second time it replaces the result
    // of the round before.
    for (const auto& [content, name] :
         {std::pair{"a", "LINK.TXT"}, {"b", "OLD.TXT"}, {"c", "NEW.TXT"}, {"d", "NEW.TXT"}}) {
        // The fresh file is closed before it is moved, and it has to be made anew each round
        // because the replace uses up its name.
        dos().close_file(create_with("FRESH.TMP", {static_cast<std::uint8_t>(content[0])}));
        EXPECT_TRUE(dos().replace_file("FRESH.TMP", name).ok()) << name;
    }
    EXPECT_FALSE(std::filesystem::is_symlink("LINK.TXT"));
    EXPECT_EQ(read_host_file("LINK.TXT"), "a");
    // The link itself was replaced and not followed, so the file it pointed to keeps its content.
    EXPECT_EQ(read_host_file(outside / "kept"), "kept");
    EXPECT_EQ(read_host_file("old.txt"), "b"); // the entry that bore the name keeps its spelling
    EXPECT_FALSE(std::filesystem::exists("OLD.TXT") && !std::filesystem::exists("old.txt"));
    EXPECT_EQ(read_host_file("NEW.TXT"), "d");
    EXPECT_FALSE(std::filesystem::exists("FRESH.TMP"));
}

TEST_F(DosTest, ReplaceFileRefusesADirectoryAReadOnlyFileAndBadNames) {
    std::filesystem::create_directory("DIR");
    // 0x21 sets the read-only bit. Nothing is written to the file, which is why its size is
    // compared with 0 at the end.
    dos().close_file(static_cast<std::uint16_t>(dos().create_file("KEEP.TXT", 0x21).value));
    dos().close_file(create_with("FRESH.TMP", {'f'}));
    EXPECT_EQ(dos().replace_file("FRESH.TMP", "DIR").error(), DosError::AccessDenied);
    EXPECT_EQ(dos().replace_file("FRESH.TMP", "KEEP.TXT").error(), DosError::AccessDenied);
    // A target with a directory part gives PathNotFound, while the same kind of name gives
    // FileNotFound when a file is opened or deleted.
    EXPECT_EQ(dos().replace_file("FRESH.TMP", "../OUT.TXT").error(), DosError::PathNotFound);
    EXPECT_EQ(dos().replace_file("MISSING.TMP", "NEW.TXT").error(), DosError::FileNotFound);
    EXPECT_EQ(dos().replace_file("DIR", "NEW.TXT").error(), DosError::AccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory("DIR"));
    EXPECT_EQ(std::filesystem::file_size("KEEP.TXT"), 0u);
    // A refused replace must also leave its source in place, so the caller does not lose the new
    // content.
    EXPECT_EQ(read_host_file("FRESH.TMP"), "f");
}

// The host hears of each file once it is whole under its own name: never of 5Ah's temporaries,
// of files only read, or of a replace that was refused.
TEST_F(DosTest, TheHostHearsOfEachFinishedFileOnceUnderItsFinalName) {
    { std::ofstream("old.txt") << "earlier"; }
    dos().close_file(create_with("OUT.DAT", {'o'}));
    const UniqueFile temp = dos().create_unique_file(0x20);
    ASSERT_TRUE(temp.result.ok());
    const auto temp_handle = static_cast<std::uint16_t>(temp.result.value);
    dos().write_file(temp_handle, {{'t'}});
    dos().close_file(temp_handle);
    const auto read_handle = static_cast<std::uint16_t>(dos().open_file("OUT.DAT", 0).value);
    dos().close_file(read_handle);
    // The handle was given back by the first close, so a second close must fail and must not
    // report the file again.
    EXPECT_TRUE(dos().close_file(read_handle).error() == DosError::InvalidHandle);
    EXPECT_TRUE(dos().replace_file(temp.name, "OLD.TXT").ok());
    EXPECT_FALSE(dos().replace_file("MISSING.TMP", "NEW.TXT").ok());
    const auto append = static_cast<std::uint16_t>(dos().open_file("OUT.DAT", 2).value);
    dos().write_file(append, {{'+'}});
    dos().close_file(append);
    // The first OUT.DAT comes from the close after creation, old.txt from the replace in the
    // spelling already on disk, and the second OUT.DAT from the close after more was written.
    EXPECT_EQ(host().finished_files, (std::vector<std::string>{"OUT.DAT", "old.txt", "OUT.DAT"}));
}

struct SeekCase {
    // Method 0 counts from the start of the file, 1 from the current position and 2 from the end.
    std::uint8_t method;
    std::int32_t distance;
    std::optional<std::uint32_t> position; // nothing: refused
};

// The cast makes the method print as a number; a std::uint8_t would go out as a character.
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << "method " << int(c.method) << " by " << c.distance;
}

class SeekTest : public DosTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, MovesTheFilePointer) {
    const auto [method, distance, position] = GetParam();
    const auto h = create_with("SEEK.BIN", numbers(100));
    // Writing left the pointer at 100, the same as the end. Moving it to 10 lets methods 1 and 2
    // give different results: 10 + 5 = 15, but 100 - 30 = 70.
    ASSERT_EQ(dos().seek_file(h, 0, 10).value, 10u); // start from position 10
    const DosResult r = dos().seek_file(h, method, distance);
    Bytes one(1);
    // Reading a byte shows where the pointer really is, not just what the seek reported.
    dos().read_file(h, one);
    if (position) {
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, *position);
        // At 100 and 120 there is nothing to read, so only the reported position can be checked. A
        // position beyond the end is allowed; one before the start is refused, as with 10 - 11 and
        // 100 - 101.
        if (*position < 100) {
            EXPECT_EQ(one[0], *position);
        }
    } else {
        EXPECT_TRUE(r.carry);
        EXPECT_EQ(one[0], 10); // the pointer stayed
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, SeekTest,
                         ::testing::Values(SeekCase{0, 42, 42u}, SeekCase{1, 5, 15u},
                                           SeekCase{1, -10, 0u}, SeekCase{2, -30, 70u},
                                           SeekCase{2, 0, 100u}, SeekCase{2, 20, 120u},
                                           SeekCase{1, -11, std::nullopt},
                                           SeekCase{2, -101, std::nullopt},
                                           SeekCase{3, 0, std::nullopt}));

TEST_F(DosTest, NamesWithADirectoryPartAreRefusedAndNothingIsWrittenOutside) {
    std::filesystem::create_directory("sub");
    { std::ofstream("sub/IN.TXT") << "x"; }
    for (const char* name : {"sub/IN.TXT", "sub\\IN.TXT", "../ESCAPE.TXT", "C:IN.TXT", ".."}) {
        EXPECT_EQ(dos().open_file(name, 0).error(), DosError::FileNotFound) << name;
        // Only the failure is checked here, not which error it is, since the point is that nothing
        // gets created.
        EXPECT_TRUE(dos().create_file(name, 0).carry) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("../ESCAPE.TXT"));
    EXPECT_EQ(read_host_file("sub/IN.TXT"), "x");
}

TEST_F(DosTest, DeleteRemovesAFileWhateverTheCaseOfItsName) {
    { std::ofstream("gone.txt") << "x"; }
    EXPECT_TRUE(dos().delete_file("GONE.TXT").ok());
    EXPECT_FALSE(std::filesystem::exists("gone.txt"));
    EXPECT_EQ(dos().delete_file("GONE.TXT").error(), DosError::FileNotFound);
}

TEST_F(DosTest, DeleteRefusesReadOnlyFilesDirectoriesAndNamesOutside) {
    dos().close_file(static_cast<std::uint16_t>(dos().create_file("KEEP.TXT", 0x21).value));
    std::filesystem::create_directory("DIR");
    std::filesystem::create_directory("sub");
    { std::ofstream("sub/IN.TXT") << "x"; }
    EXPECT_EQ(dos().delete_file("KEEP.TXT").error(), DosError::AccessDenied);
    EXPECT_EQ(dos().delete_file("DIR").error(), DosError::AccessDenied);
    EXPECT_EQ(dos().delete_file("sub/IN.TXT").error(), DosError::FileNotFound);
    // A wildcard is refused as a name and not expanded, so one call cannot remove several files.
    EXPECT_EQ(dos().delete_file("WILD*.TXT").error(), DosError::FileNotFound);
    EXPECT_TRUE(std::filesystem::exists("KEEP.TXT"));
    EXPECT_TRUE(std::filesystem::is_directory("DIR"));
    EXPECT_TRUE(std::filesystem::exists("sub/IN.TXT"));
}

// This is the difference from replace_file, which takes over an existing name.
TEST_F(DosTest, RenameGivesAFileANewNameButNeverReplacesOne) {
    dos().close_file(create_with("FROM.TXT", {'a'}));
    dos().close_file(create_with("TAKEN.TXT", {'b'}));
    EXPECT_EQ(dos().rename_file("FROM.TXT", "TAKEN.TXT").error(), DosError::AccessDenied);
    EXPECT_EQ(read_host_file("TAKEN.TXT"), "b");
    EXPECT_TRUE(dos().rename_file("from.txt", "to.txt").ok());
    EXPECT_FALSE(std::filesystem::exists("FROM.TXT"));
    // The new name was given in lower case, but the entry on disk is in upper case.
    EXPECT_EQ(read_host_file("TO.TXT"), "a");
}

TEST_F(DosTest, RenameErrors) {
    dos().close_file(create_with("FROM.TXT", {'a'}));
    std::filesystem::create_directory("DIR");
    EXPECT_EQ(dos().rename_file("MISSING.TXT", "NEW.TXT").error(), DosError::FileNotFound);
    EXPECT_EQ(dos().rename_file("FROM.TXT", "../OUT.TXT").error(), DosError::PathNotFound);
    EXPECT_EQ(dos().rename_file("FROM.TXT", "DIR").error(), DosError::AccessDenied);
    EXPECT_EQ(dos().rename_file("DIR", "NEWDIR").error(), DosError::AccessDenied);
    // One source file serves for the failed renames, so it must come through them unchanged.
    EXPECT_EQ(read_host_file("FROM.TXT"), "a");
    EXPECT_FALSE(std::filesystem::exists("../OUT.TXT"));
}

TEST_F(DosTest, FileErrors) {
    EXPECT_EQ(dos().open_file("MISSING.TXT", 0).error(), DosError::FileNotFound);
    // Neither 12 nor 19 has been opened in this test, so the calls must refuse them by number.
    EXPECT_EQ(dos().close_file(12).error(), DosError::InvalidHandle);
    Bytes buffer(4);
    EXPECT_EQ(dos().read_file(19, buffer).error(), DosError::InvalidHandle);
    const auto h = create_with("RO.TXT", {'1'});
    dos().close_file(h);
    // Access codes 0, 1 and 2 mean read, write and both; 3 means nothing.
    EXPECT_EQ(dos().open_file("RO.TXT", 3).error(), DosError::InvalidAccessCode);
    const auto w = static_cast<std::uint16_t>(dos().open_file("RO.TXT", 1).value);
    // The access chosen at opening binds the handle: the one opened to write cannot read, and the
    // one opened to read cannot write.
    EXPECT_EQ(dos().read_file(w, buffer).error(), DosError::AccessDenied);
    const auto r = static_cast<std::uint16_t>(dos().open_file("RO.TXT", 0).value);
    EXPECT_EQ(dos().write_file(r, buffer).error(), DosError::AccessDenied);
    std::filesystem::create_directory("DIR");
    EXPECT_EQ(dos().open_file("DIR", 0).error(), DosError::AccessDenied);
}

TEST_F(DosTest, FifteenFilesFitBesideTheStandardHandles) {
    create_with("MANY.TXT", {'m'});
    // Starts at 1 because create_with still holds its handle. The loop adds 14 more before an open
    // fails, which makes 15.
    int opened = 1;
    while (dos().open_file("MANY.TXT", 0).ok()) ++opened;
    EXPECT_EQ(opened, 15);
    EXPECT_EQ(dos().open_file("MANY.TXT", 0).error(), DosError::TooManyOpenFiles);
}

TEST_F(DosTest, AnEmptyWriteCutsTheFileAtThePointer) {
    const auto h = create_with("CUT.BIN", numbers(50));
    // Writing left the pointer at 50. After the move to 20, the empty write drops the last 30
    // bytes.
    dos().seek_file(h, 0, 20);
    EXPECT_EQ(dos().write_file(h, {}).value, 0u);
    dos().close_file(h);
    EXPECT_EQ(std::filesystem::file_size("CUT.BIN"), 20u);
}

TEST_F(DosTest, WritingToStandardOutputPrintsOnTheConsole) {
    const Bytes text = {'h', 'i', '\r', '\n'};
    // The count covers all four bytes passed in, although the console keeps the carriage return
    // and line feed as a single newline.
    EXPECT_EQ(dos().write_file(1, text).value, 4u);
    EXPECT_EQ(host().console_text, "hi\n");
}

TEST_F(DosTest, TerminateEndsTheProgramWithItsCode) {
    try {
        // Ending the program is an exception that carries the exit code, so the call never returns
        // to its caller.
        dos().terminate(1);
        FAIL() << "terminate returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
}

TEST_F(DosTest, ReadKeyWithoutEchoWaitsForTheKeyAndSplitsExtendedKeys) {
    // A key without a character takes two calls: the first gives 0, the second the scan code 0x48.
    host().press(300 * host::milliseconds, 0x48, 0x00); // up arrow: no character
    host().press(400 * host::milliseconds, 0x1E, 'a');
    EXPECT_EQ(dos().read_key_without_echo(), 0x00);
    // No key is pressed before 300 milliseconds, so a call that came back earlier would not have
    // waited.
    EXPECT_GE(now(), 300 * host::milliseconds);
    EXPECT_EQ(dos().read_key_without_echo(), 0x48);
    EXPECT_EQ(dos().read_key_without_echo(), 'a');
    EXPECT_EQ(host().console_text, ""); // no echo
}

TEST_F(DosTest, MemoryCallsServeTheArena) {
    // Fixing the size of the program's own block settles where the next block can begin.
    ASSERT_TRUE(dos().resize_memory(dos().psp_segment(), 0x2000).ok());
    // The header takes the one paragraph in front of the block and holds the size as a word at
    // offset 3, low byte first: 0x2000 reads as 0x00, then 0x20.
    EXPECT_EQ(dos().read_memory(dos().psp_segment() - 1, 3), 0x00);
    EXPECT_EQ(dos().read_memory(dos().psp_segment() - 1, 4), 0x20);
    const DosResult block = dos().allocate_memory(0x100);
    ASSERT_TRUE(block.ok());
    // The extra 1 is the new block's own header paragraph, which lies between the two blocks.
    EXPECT_EQ(block.value, dos().psp_segment() + 0x2000u + 1);
    EXPECT_TRUE(dos().free_memory(static_cast<std::uint16_t>(block.value)).ok());
}

} // namespace
} // namespace zq::test
