// The name a file row is written under, and the rows that make no plain file name or name one of
// the program's own files or a DOS device.
#include "common/fatal_error.h"
#include "frame/item_file_name.h"
#include "reader_run.h"
#include "tests/support/reserved_name_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace zq::test {
namespace {

// Copies at most twelve characters into a zeroed field, so the thirteenth byte is always zero. A
// shorter name is followed by zeros, not spaces; cases that need the padding spell it out.
std::array<std::uint8_t, 13> name_field(const char* twelve) {
    std::array<std::uint8_t, 13> field{};
    std::memcpy(field.data(), twelve, std::min<std::size_t>(12, std::strlen(twelve)));
    return field;
}

// Covers names with and without an extension, and one that fills all twelve places and so has no
// spaces to drop.
TEST(ItemFileName, TheTitlesFirstTwelveLessTheSpacesBehindThem) {
    const std::vector<std::pair<const char*, const char*>> names = {
        {"OLVASS.TXT  ", "OLVASS.TXT"},   {"README10    ", "README10"},
        {"A.B         ", "A.B"},          {"GAME_1.EXE  ", "GAME_1.EXE"},
        {"12345678.ABC", "12345678.ABC"}, {"X~Y!.$$$    ", "X~Y!.$$$"},
    };
    for (const auto& [field, name] : names)
        EXPECT_EQ(plain_item_file_name(name_field(field)), name);
}

TEST(ItemFileName, AnythingButAPlainNameIsAFatalErrorWithTheTitle) {
    // Among the faults are an empty name, path separators, a drive colon, a space inside, nine
    // characters before the dot, four after it, two dots, nothing on one side of the dot, and a
    // byte outside ASCII.
    for (const char* bad : {"            ", "..\\ESCAPE.TX", "DIR/FILE.TXT", "C:FILE.TXT  ",
                            "A B.TXT     ", "TOOLONGNA.TX", "NAME.TEXT   ", "A.B.C       ",
                            ".HIDDEN     ", "NAME.       ", "\x81RVIZ.TXT   "}) {
        SCOPED_TRACE(bad);
        try {
            plain_item_file_name(name_field(bad));
            // Reached only if nothing was thrown. It records the failure without stopping, so the
            // remaining names are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& error) {
            // A result of 0 from rfind with position 0 means that the reason begins with this
            // text.
            EXPECT_EQ(error.reason.rfind("the file row's title \"", 0), 0u) << error.reason;
        }
    }
}

TEST(ItemFileName, TheProgramsOwnFilesAndTheDevicesAreRefusedWhateverTheirCase) {
    for (const auto& [name, what] : reserved_name_cases) {
        SCOPED_TRACE(name);
        const std::string field(name);
        try {
            // name_field measures with strlen, so it needs the terminator that c_str() provides.
            plain_item_file_name(name_field(field.c_str()));
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& error) {
            // The title is quoted as it was given, in its own case, even though the comparison
            // ignores case.
            EXPECT_EQ(error.reason, "the file row's title \"" + field + "\" names " +
                                        std::string(what) + ", which no file row may write");
        }
    }
    // Names that merely resemble the reserved ones must come back unchanged, which keeps the
    // refusal from growing too wide.
    for (const auto name : near_miss_names)
        EXPECT_EQ(plain_item_file_name(name_field(std::string(name).c_str())), name);
}

struct RefusedRow {
    const char* name;
    // Exactly twelve characters, padded with spaces, because the test copies twelve bytes from it.
    const char* title; // the first twelve characters of the file row's title
    const char* reason;
};
void PrintTo(const RefusedRow& r, std::ostream* os) {
    *os << r.name;
}

class RefusedRows : public testing::TestWithParam<RefusedRow> {};

// Plays the reader up to a click on a file row whose title was replaced in the tables, then checks
// the exit code, the message and the files on disk.
TEST_P(RefusedRows, EndTheProgramAndWriteNothing) {
    const RefusedRow& row = GetParam();
    const ReaderRun run =
        run_fixture(std::string("refused-row-") + row.name,
                    "idle\nkey n\nidle\nkey 1\nidle\nclick 320 240\nidle\nclick 134 440\nidle\n"
                    "click 40 152\nwait 3000\n",
                    {.change_tables = [&](LoadedIssue& tables) {
                        // Page and row count from zero here, so page 1 is the second page and the
                        // row is the p2-r02 of the message.
                        auto& title = tables.menu[menu_index(1, 2)].title;
                        // Only the name part is replaced; the rest of the title stays, which is
                        // why the expected message continues with "olvasnivaló".
                        std::memcpy(title.data(), row.title, 12);
                    }});
    EXPECT_EQ(run.outcome.exit_code, 2);
    EXPECT_EQ(run.host->error_text(), std::string("ZQ#49.EXE: the file p2-r02 \"") + row.title +
                                          "olvasnivaló\" is refused: " + row.reason + "\n");
    // Where "../OUT.TXT" would have landed, one level above the run's folder.
    EXPECT_FALSE(std::filesystem::exists(run.folder.parent_path() / "OUT.TXT"));
    for (const auto& e : std::filesystem::directory_iterator(run.folder))
        EXPECT_EQ(e.path().filename(), "ZQ#49.EXE");
    // The program file must also be unchanged byte for byte, since one of the titles names it.
    EXPECT_EQ(read_file(run.folder / "ZQ#49.EXE"),
              read_file(std::filesystem::path(ZQ49_FIXTURE_PROGRAM) / "ZQ#49.EXE"));
}

// One title leaves the folder, one names the program file, and one names a device in lower case
// with an extension, which is still taken as NUL.
INSTANTIATE_TEST_SUITE_P(
    Titles, RefusedRows,
    testing::Values(RefusedRow{"outside", "../OUT.TXT  ",
                               "the file row's title \"../OUT.TXT  \" does not begin with a plain "
                               "file name"},
                    RefusedRow{"program_file", "ZQ#49.EXE   ",
                               "the file row's title \"ZQ#49.EXE   \" names the program file, "
                               "which no file row may write"},
                    RefusedRow{"device", "nul.txt     ",
                               "the file row's title \"nul.txt     \" names the DOS device NUL, "
                               "which no file row may write"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
