// Damage in the built program file: one bit flipped in a stream, the background cut short or run
// on. The reader stops where it meets the stream, through the fatal path, with a reason that
// names the item; nothing damaged takes a file's name; and zq49 verify names the item in the
// reader's own words.
#include "reader_run.h"
#include "tests/support/command_run.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

namespace zq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* no_music = "idle\nkey n\n";
constexpr const char* to_the_menu = "idle\nkey n\nidle\nkey 1\nidle\nclick 320 240\nidle\n";
// Music, on the UltraSound, and the modules unpacked.
constexpr const char* with_modules = "idle\nkey i\nidle\nkey i\nidle\nkey i\n";
constexpr std::size_t fixture_streams = 15;

std::size_t archive_start(const Bytes& program) {
    return program.size() - static_cast<std::size_t>(-fixture_tables().archive_offset_from_end);
}

// A bit in the middle of the stream at `offset`, `length` bytes long.
std::function<void(Bytes&)> flip_bit(std::uint32_t offset, std::uint32_t length) {
    return [=](Bytes& program) { program[archive_start(program) + offset + length / 2] ^= 0x10; };
}
std::function<void(Bytes&)> flip_in_row(std::size_t page, std::size_t row) {
    const MenuEntry& entry = fixture_tables().menu[menu_index(page, row)];
    return flip_bit(entry.offset(), entry.length());
}
std::function<void(Bytes&)> flip_in_blob(BlobIndex blob) {
    return flip_bit(fixture_tables().blobs[blob], fixture_tables().blob_lengths[blob]);
}

struct Damage {
    const char* name;
    std::string script; // the road to where the reader meets the stream
    std::string item;   // how the reasons name it
    std::function<void(Bytes&)> spoil;
    std::int64_t archive_growth = 0;     // what the tables are told of a change in the size
    std::size_t damaged_streams = 1;     // what zq49 verify finds
    const char* never_written = nullptr; // the file that the stream would have become
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// The background's bytes run on to the end of the file; these change its size, the tables told.
std::function<void(Bytes&)> grow_by(std::int64_t bytes) {
    return [bytes](Bytes& program) {
        program.resize(static_cast<std::size_t>(static_cast<std::int64_t>(program.size()) + bytes),
                       0x00);
    };
}
constexpr std::int64_t half_the_background = 308'024 / 2;

std::vector<Damage> damages() {
    const std::string to_row_0_2 = std::string(to_the_menu) + "click 40 152\n";
    return {
        {"article", to_row_0_2, "the text p1-r02 \"Beköszöntő\"", flip_in_row(0, 2)},
        {"picture", std::string(to_the_menu) + "click 40 248\n", "the picture p1-r08 \"Sakktábla\"",
         flip_in_row(0, 8)},
        {"file-row", std::string(to_the_menu) + "click 134 440\nidle\nclick 40 152\n",
         "the file p2-r02 \"OLVASS.TXT  olvasnivaló\"", flip_in_row(1, 2), 0, 1, "OLVASS.TXT"},
        {"save-mode-text", std::string(to_the_menu) + "click 285 440\nidle\nclick 40 152\n",
         "the text p1-r02 \"Beköszöntő\"", flip_in_row(0, 2), 0, 1, "ZQ49TEXT.002"},
        {"intro-module", with_modules, "the intro module", flip_in_blob(intro_module_blob), 0, 1,
         "PELBRAXO.MOD"},
        {"main-module", with_modules, "the main module", flip_in_blob(main_module_blob), 0, 1,
         "ZQ#49_1.MOD"},
        {"intro-picture", no_music, "the intro picture", flip_in_blob(intro_picture_blob)},
        {"title-picture", "idle\nkey n\nidle\nkey 1\n", "the title picture",
         flip_in_blob(title_picture_blob)},
        {"background", no_music, "the background", flip_in_blob(background_blob)},
        {"background-cut-in-half", no_music, "the background", grow_by(-half_the_background),
         -half_the_background},
        {"background-run-on-by-a-byte", no_music, "the background", grow_by(1), 1},
        // Untold, the byte moves the whole archive: the background is met first.
        {"byte-appended", no_music, "the background", grow_by(1), 0, fixture_streams},
    };
}

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, TheReaderAndZq49VerifyNameTheItemAlike) {
    const Damage& d = GetParam();
    const ReaderRun run =
        run_fixture(std::string("damage-") + d.name, d.script + "wait 3000\n",
                    {.damage = d.spoil, .change_tables = [&](LoadedIssue& tables) {
                         tables.archive_offset_from_end -=
                             static_cast<std::int32_t>(d.archive_growth);
                     }});
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 2);
    EXPECT_EQ(run.outcome.final_video_mode, 3);
    const std::string line = run.host->error_text();
    EXPECT_THAT(line, ::testing::StartsWith("ZQ#49.EXE: " + d.item + " is damaged: "));
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    if (d.never_written) {
        EXPECT_FALSE(run.has_file(d.never_written));
    }
    // Nor is any of the DOS's fresh temporary names (eight hexadecimal digits) left behind.
    for (const auto& entry : std::filesystem::directory_iterator(run.folder))
        EXPECT_FALSE(std::regex_match(entry.path().filename().string(), std::regex("[0-9A-F]{8}")))
            << entry.path();

    // The tables beside the program, told what the reader was told; the background's stored
    // length with them, its check as the builder made it.
    nlohmann::json tables = nlohmann::json::parse(std::ifstream(fixture_tables_file()));
    const std::int64_t archive_size = tables["archive_size"].get<std::int64_t>() + d.archive_growth;
    tables["archive_size"] = archive_size;
    tables["archive_offset_from_end"] = -archive_size;
    auto& background = tables["blobs"][background_blob];
    background["length"] = background["length"].get<std::int64_t>() + d.archive_growth;
    std::ofstream(run.folder / "issue.json") << tables.dump();
    const CommandResult verify = run_in(run.folder, quoted(ZQ49_TOOL) + " verify");
    EXPECT_EQ(verify.exit_code, 1);
    EXPECT_NE(verify.output.find(line), std::string::npos) << verify.output;
    const std::string summary = "ZQ#49.EXE: " + std::to_string(d.damaged_streams) + " of " +
                                std::to_string(fixture_streams) + " streams are damaged\n";
    EXPECT_THAT(verify.output, ::testing::EndsWith(summary));
    EXPECT_EQ(std::count(verify.output.begin(), verify.output.end(), '\n'), d.damaged_streams + 1)
        << verify.output;
}

INSTANTIATE_TEST_SUITE_P(Streams, Damaged, ::testing::ValuesIn(damages()), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The program file lost the front of its archive: its locator points before the file's start.
TEST(Damaged, ALocatorBeforeTheStartOfTheFileIsNamedByBoth) {
    const auto archive_size = static_cast<std::size_t>(-fixture_tables().archive_offset_from_end);
    const ReaderRun run =
        run_fixture("damage-archive-outside", std::string(no_music) + "wait 3000\n",
                    {.damage = [&](Bytes& program) {
                        program.erase(program.begin(), program.end() - (archive_size - 1));
                    }});
    const std::string line = "ZQ#49.EXE: the archive lies outside ZQ#49.EXE: the file is shorter "
                             "than the archive's " +
                             std::to_string(archive_size) + " bytes\n";
    EXPECT_EQ(run.outcome.exit_code, 2);
    EXPECT_EQ(run.host->error_text(), line);
    std::filesystem::copy_file(fixture_tables_file(), run.folder / "issue.json");
    const CommandResult verify = run_in(run.folder, quoted(ZQ49_TOOL) + " verify");
    EXPECT_EQ(verify.exit_code, 1);
    EXPECT_EQ(verify.output, "zq49 verify: " + line);
}

} // namespace
} // namespace zq::test
