// The files a run with music writes, where the folder is against it: a disk that fills up during
// the state file, links under every name the reader writes, and two readers in one folder.
#include "issue/builder/font_text.h"
#include "issue/builder/program_file.h"
#include "tests/reader_music/music_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace zq::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Music on the UltraSound, the unpack question answered with `unpack`, the intro cut short.
std::string music_road(const std::string& unpack, const std::string& menu_clicks) {
    return "idle\nkey I\nidle\nkey I\nidle\nkey " + unpack +
           "\nidle\nkey 1\nwait 500\nkeydown Esc\nwait 1500\nkeyup Esc\nwait 3000\nidle\n" +
           click(title_click) + "idle\n" + menu_clicks + click(quit_button) + "wait 3000\n";
}

std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

Bytes row_stream(const MusicRun& run, std::size_t index) {
    const ProgramFile program(run.folder / "ZQ#49.EXE", run.tables.data());
    return program.explode_at(run.tables.menu[index].offset(), "a fixture row");
}

const Bytes earlier_snapshot(35'732, 0xE5);

struct FullDiskCase {
    const char* name;
    const char* unpack;
    bool modules_present;
};
void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.name;
}

class FullDisk : public testing::TestWithParam<FullDiskCase> {};

// The disk holds no file past 4 KB: the state file's write falls short.
TEST_P(FullDisk, DuringTheStateFileEndsThroughTheFatalPathAndKeepsTheEarlierOne) {
    const FullDiskCase& c = GetParam();
    const Bytes intro_module(1000, 0x49), main_module(2000, 0x4D);
    std::set<std::string> before;
    RunSetup setup;
    setup.disk_room = 4096;
    setup.prepare = [&](const fs::path& folder) {
        write_file(folder / "$$$$ZQ49.TMP", earlier_snapshot);
        if (c.modules_present) {
            write_file(folder / "PELBRAXO.MOD", intro_module);
            write_file(folder / "ZQ#49_1.MOD", main_module);
        }
        before = listing(folder);
    };
    const MusicRun run =
        run_music(std::string("full-disk-") + c.name, music_road(c.unpack, ""), setup);
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 2);
    EXPECT_EQ(run.script_host->error_text(),
              "ZQ#49.EXE: cannot write $$$$ZQ49.TMP: the disk is full\n");
    EXPECT_EQ(run.file("$$$$ZQ49.TMP"), earlier_snapshot);
    EXPECT_EQ(listing(run.folder), before) << "a temporary file was left";
    if (c.modules_present) {
        EXPECT_EQ(run.file("PELBRAXO.MOD"), intro_module);
        EXPECT_EQ(run.file("ZQ#49_1.MOD"), main_module);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FullDisk,
                         testing::Values(FullDiskCase{"unpacking", "i", false},
                                         FullDiskCase{"modules_present_and_no", "N", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link under each name the reader writes, and under the first fresh names that the DOS hands
// out for its temporary files: each link is replaced by the file, never written through.
TEST(Links, UnderEveryNameTheReaderWritesLeaveTheirTargetsUntouched) {
    const ScratchFolder outside("zq-reader-music-outside");
    const std::vector<std::string> written = {"$$$$ZQ49.TMP", "PELBRAXO.MOD", "ZQ#49_1.MOD",
                                              "ZQ49TEXT.002", "OLVASS.TXT"};
    const std::vector<std::string> fresh = {"00000000", "00000001"};
    const Bytes kept(777, 0x6B);
    RunSetup setup;
    setup.prepare = [&](const fs::path& folder) {
        for (const auto& name : written) {
            write_file(outside / name, kept);
            fs::create_symlink(outside / name, folder / name);
        }
        for (const auto& name : fresh)
            fs::create_symlink(outside / ("fresh-" + name), folder / name);
    };
    const std::string menu_clicks = "click 285 440\nidle\n" // save mode
                                    "click 40 152\nidle\n"  // the text on row 2
                                    "click 134 440\nidle\n" // the next page
                                    "click 285 440\nidle\n" // out of save mode
                                    "click 40 152\nidle\n"; // the file row on row 2
    const MusicRun run = run_music("links", music_road("i", menu_clicks), setup);
    ASSERT_FALSE(run.outcome.script_ended);
    ASSERT_EQ(run.outcome.exit_code, 0) << run.script_host->error_text();

    for (const auto& name : written) {
        EXPECT_EQ(read_file(outside / name), kept) << name;
        EXPECT_FALSE(fs::is_symlink(run.folder / name)) << name;
    }
    for (const auto& name : fresh) {
        EXPECT_FALSE(fs::exists(outside / ("fresh-" + name))) << name;
        EXPECT_TRUE(fs::is_symlink(run.folder / name)) << name;
    }
    constexpr std::size_t file_row = menu_rows_per_page + 2;
    ASSERT_EQ(file_row_name(run.tables.menu[file_row].title), "OLVASS.TXT");
    EXPECT_EQ(run.file("$$$$ZQ49.TMP").size(), 35'732u);
    EXPECT_EQ(run.file("PELBRAXO.MOD"), run.blob(intro_module_blob));
    EXPECT_EQ(run.file("ZQ#49_1.MOD"), run.blob(main_module_blob));
    EXPECT_EQ(run.file("ZQ49TEXT.002"), row_stream(run, 2));
    EXPECT_EQ(run.file("OLVASS.TXT"), row_stream(run, file_row));
}

// As two ./run in one folder: both unpack, both reach the menu and quit, each module holds its
// own song.
TEST(TwoReaders, StartedAtOnceInOneFolderBothRunToTheEnd) {
    const MusicRun folder = music_folder("two-readers");
    for (int round = 0; round < 5; ++round) { // a collision needs the two to meet
        SCOPED_TRACE(round);
        for (const char* name : {"PELBRAXO.MOD", "ZQ#49_1.MOD", "$$$$ZQ49.TMP"})
            fs::remove(folder.folder / name);
        EXPECT_EQ(run_readers_at_once(folder, music_road("i", ""), 2), (std::vector<int>{0, 0}));
        EXPECT_EQ(folder.file("PELBRAXO.MOD"), folder.blob(intro_module_blob));
        EXPECT_EQ(folder.file("ZQ#49_1.MOD"), folder.blob(main_module_blob));
        EXPECT_EQ(folder.file("$$$$ZQ49.TMP").size(), 35'732u);
        EXPECT_EQ(listing(folder.folder),
                  (std::set<std::string>{"ZQ#49.EXE", "issue.json", "PELBRAXO.MOD", "ZQ#49_1.MOD",
                                         "$$$$ZQ49.TMP"}));
    }
}

} // namespace
} // namespace zq::test
