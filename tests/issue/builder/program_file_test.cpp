// The program file made from the placeholder reader and the fixture issue: the tools list and
// export it from its folder, and every export reads back.
#include "issue/builder/file_io.h"
#include "tests/fixture/fixture_content.h"
#include "tests/support/command_run.h"
#include "tests/support/scratch_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace zq::test {
namespace {

namespace fs = std::filesystem;

// The build passes these three in as macros: the folder with the finished program, the fixture's
// source files, and the command-line tool under test.
const fs::path program_dir = ZQ49_FIXTURE_PROGRAM_DIR;
const fs::path fixture_sources = ZQ49_FIXTURE_SOURCE_DIR;
const std::string zq49 = ZQ49_TOOL;

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // indexes
    std::vector<std::uint8_t> palette; // 8-bit rgb
};

// The PNG's own colour indexes and palette, as stored.
Png read_png(const fs::path& file) {
    // A file that can't be opened, or that libpng rejects, gives an empty Png with width 0.
    // Callers therefore notice a failure through their size checks, not through an exception.
    Png out;
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to here, with a nonzero result. The return value is a
    // fresh Png, so a half-read picture doesn't reach the caller.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Png{};
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    // Anything but 8-bit palette colour is treated as a read error: png_error jumps to the setjmp
    // branch above. The rest of the function relies on one byte per pixel.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8)
        png_error(png, "not an 8-bit palette PNG");
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Three bytes per colour, so entry c starts at palette[3 * c].
    for (int c = 0; c < count; ++c)
        out.palette.insert(out.palette.end(), {colours[c].red, colours[c].green, colours[c].blue});
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    // Rows are packed without padding: pixel (x, y) is at y * width + x.
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, out.pixels.data() + std::size_t(y) * std::size_t(out.width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// The reader opens its own file by a bare name, so it has to run in the program's folder. The two
// spaces before CIKKEK are the one after the colon and the one that begins the title itself.
TEST(ProgramFile, PlaceholderReaderFindsItsArchiveAtTheEndOfItsOwnFile) {
    const CommandResult run = run_in(program_dir, "./ZQ#49.EXE");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("first title:  CIKKEK"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("archive found"), std::string::npos) << run.output;
}

TEST(ProgramFile, ListPrintsEveryRowOfTheMenuTable) {
    const CommandResult run = run_in(program_dir, "'" + zq49 + "' list");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // One header line and 5 pages of 36 rows: 1 + 180 = 181.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 181);
    // Row names count pages from 1 but rows from 0, so p1-r02 is the third row of the first page.
    // Its text is the first stream in the archive, at offset 0.
    EXPECT_NE(run.output.find("p1-r02 1 text           0      "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Beköszöntő\n"), std::string::npos);
    EXPECT_NE(run.output.find("p2-r02 3 file"), std::string::npos);
    EXPECT_NE(run.output.find("Árvíztűrő tükörfúrógép 𝐁𝐨𝐫\n"), std::string::npos);
}

TEST(ProgramFile, ListHeaderStandsOverItsColumns) {
    const CommandResult run = run_in(program_dir, "'" + zq49 + "' list");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::istringstream lines(run.output);
    std::string header, row;
    std::getline(lines, header);
    // Where each heading ends (numbers are right-aligned) or starts (the rest).
    const auto end_of = [&](const char* word) { return header.find(word) + std::strlen(word); };
    while (std::getline(lines, row)) {
        // The dash is the third character of a row name, so it must be two places after the start
        // of the "row" heading.
        EXPECT_EQ(row.find('-'), header.find("row") + 2) << row;     // p1-r02
        EXPECT_NE(std::isdigit(row[header.find("kind")]), 0) << row; // 1 text
        for (const char* number : {"offset", "length"}) {
            EXPECT_NE(std::isdigit(row[end_of(number) - 1]), 0) << number << ": " << row;
            EXPECT_EQ(row[end_of(number)], ' ') << number << ": " << row;
        }
        // Titles vary too much to test their first character, so the gap of two spaces before the
        // column is checked instead.
        EXPECT_EQ(row.substr(header.find("title") - 2, 2), "  ") << row;
    }
}

TEST(ProgramFile, ToolsWithoutIssueJsonSayWhereTheTablesLive) {
    const fs::path alone = fs::path(ZQ49_TEST_SCRATCH_DIR) / "program-alone";
    // The scratch folder keeps its contents between runs; an issue.json or an out folder left
    // there would change the result.
    fs::remove_all(alone);
    fs::create_directories(alone);
    fs::copy_file(program_dir / "ZQ#49.EXE", alone / "ZQ#49.EXE");
    for (const std::string command : {"list", "export out"}) {
        const CommandResult run = run_in(alone, "'" + zq49 + "' " + command);
        EXPECT_EQ(run.exit_code, 1) << command;
        EXPECT_NE(run.output.find("the issue's tables live in issue.json beside the program"),
                  std::string::npos)
            << run.output;
        // The message is all that is printed: one line, with no usage text or second error after
        // it.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    // The tables are looked for before the output folder is made, so a failed export leaves no
    // empty folder.
    EXPECT_FALSE(fs::exists(alone / "out"));
}

TEST(ProgramFile, ExportWritesArticlesAsUtf8AndPicturesAsPng) {
    const fs::path out = fs::path(ZQ49_TEST_SCRATCH_DIR) / "export";
    // Files from an earlier run could otherwise satisfy the checks below.
    fs::remove_all(out);
    const CommandResult run = run_in(program_dir, "'" + zq49 + "' export '" + out.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;

    // The archive holds texts in the font's code page, so equality with the sources byte for byte
    // shows that the conversion loses nothing in either direction, with or without an end marker.
    for (const auto& [exported, source] : {std::pair{"p1-r02.txt", "koszonto.txt"},
                                           {"p1-r04.txt", "nomarker.txt"},
                                           {"p2-r06.txt", "ekezetek.txt"},
                                           {"p3-r20.txt", "masodik.txt"}})
        EXPECT_EQ(read_file_bytes(out / exported),
                  read_file_bytes(fixture_sources / "articles" / source))
            << exported;
    // A file row is exported under its row name plus the DOS name from its title, which is why the
    // capitals differ from the source file's name.
    EXPECT_EQ(read_file_bytes(out / "p2-r02-OLVASS.TXT"),
              read_file_bytes(fixture_sources / "files" / "olvass.txt"));
    EXPECT_EQ(read_file_bytes(out / "main.mod"), fixture::make_module(2));

    struct Picture {
        const char* file;
        int width, height;
        // The expected colour index of the first pixel, not a colour value.
        std::uint8_t top_left;
    };
    // The height of 351 belongs to a PCX whose last line is numbered 350, one of the sizes the
    // viewer accepts.
    for (const auto& picture :
         {Picture{"p1-r08.png", 640, 480, 0x10}, Picture{"p1-r09.png", 320, 200, 0x20},
          Picture{"p1-r10.png", 640, 351, 0}, Picture{"title.png", 640, 480, 200},
          Picture{"intro.png", 320, 200, 0}, Picture{"background.png", 640, 480, 64}}) {
        SCOPED_TRACE(picture.file);
        const Png png = read_png(out / picture.file);
        EXPECT_EQ(png.width, picture.width);
        EXPECT_EQ(png.height, picture.height);
        // An unreadable picture has no pixels, and pixels[0] must not be touched then.
        ASSERT_FALSE(png.pixels.empty());
        EXPECT_EQ(png.pixels[0], picture.top_left);
    }
    // The background keeps its colour indexes: the first button's colour sits in its box.
    const Png background = read_png(out / "background.png");
    ASSERT_EQ(background.pixels.size(), 640u * 480u);
    EXPECT_EQ(background.pixels[420 * 640 + 100], 32);
    // Entry 32 starts at byte 96 with its red part. The six-bit value 42 becomes 42 * 255 / 63 =
    // 170 in the PNG.
    EXPECT_EQ(background.palette[3 * 32], 42 * 255 / 63);
}

TEST(ProgramFile, ExportReplacesLinksInItsFolderAndNeverWritesThroughThem) {
    const test::ScratchFolder outside("zq49-export-outside");
    const fs::path out = fs::path(ZQ49_TEST_SCRATCH_DIR) / "export-links";
    fs::remove_all(out);
    fs::create_directories(out);
    const std::vector<std::uint8_t> kept = {'k', 'e', 'p', 't'};
    // One name for each way of exporting: a converted text, a plain file, a module and a picture.
    const std::vector<std::string> names = {"p1-r02.txt", "p2-r02-OLVASS.TXT", "main.mod",
                                            "title.png"};
    for (const auto& name : names) {
        test::write_file(outside / name, kept);
        // Each link has the name of a coming export and points to a file outside. Opening it for
        // writing in the usual way would overwrite that file.
        fs::create_symlink(outside / name, out / name);
    }
    const CommandResult run = run_in(program_dir, "'" + zq49 + "' export '" + out.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (const auto& name : names) {
        // Both halves matter: the name in the folder is now a file of its own, and the link's old
        // target still has its four bytes.
        EXPECT_FALSE(fs::is_symlink(out / name)) << name;
        EXPECT_EQ(test::read_file(outside / name), kept) << name;
    }
    EXPECT_EQ(read_file_bytes(out / "p1-r02.txt"),
              read_file_bytes(fixture_sources / "articles" / "koszonto.txt"));
    EXPECT_EQ(read_file_bytes(out / "main.mod"), fixture::make_module(2));
    EXPECT_EQ(read_png(out / "title.png").width, 640);
}

TEST(ProgramFile, VerifyFindsEveryStreamWhole) {
    const CommandResult run = run_in(program_dir, quoted(zq49) + " verify");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The whole output is compared, so an extra warning would fail the test as well.
    EXPECT_EQ(run.output, "ZQ#49.EXE: all 15 streams are whole\n");
}

// A bit flipped in the first article: export says so as the reader would, writes every other
// item, and leaves no file, whole or partial, for the damaged one.
TEST(ProgramFile, ExportNamesADamagedItemAndWritesNoFileForIt) {
    const fs::path folder = fs::path(ZQ49_TEST_SCRATCH_DIR) / "damaged";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The damage is done to a copy, because the other tests use the program in program_dir.
    fs::copy_file(program_dir / "issue.json", folder / "issue.json");
    Bytes program = read_file_bytes(program_dir / "ZQ#49.EXE");
    const auto tables = nlohmann::json::parse(read_file_bytes(program_dir / "issue.json"));
    // Index 2 is the row named p1-r02.
    const auto& article = tables["rows"][2];
    // The archive is the last part of the program file, so its start is found from the end: file
    // size less archive size. Row offsets count from that start.
    const std::size_t archive_start = program.size() - tables["archive_size"].get<std::size_t>();
    // A hundred bytes in is past the stream's two header bytes, so the damage is in the data. The
    // stream must be longer than this, or the flip would hit its neighbour.
    program[archive_start + article["offset"].get<std::size_t>() + 100] ^= 0x01;
    write_file(folder / "ZQ#49.EXE", program);

    const CommandResult run = run_in(folder, quoted(zq49) + " export out");
    EXPECT_EQ(run.exit_code, 1);
    // rfind with position 0 tests whether the output starts with the text.
    EXPECT_EQ(run.output.rfind("ZQ#49.EXE: the text p1-r02 \"Beköszöntő\" is damaged: ", 0), 0u)
        << run.output;
    EXPECT_NE(run.output.find("zq49 export: 1 damaged stream was not exported"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(folder / "out" / "p1-r02.txt"));
    // The row straight after the damaged one and the background, which ends the archive, show that
    // the export went on to the end.
    EXPECT_TRUE(fs::exists(folder / "out" / "p1-r03.txt"));
    EXPECT_TRUE(fs::exists(folder / "out" / "background.png"));
}

TEST(ProgramFile, ExportWithoutAProgramFileFailsWithAMessage) {
    const fs::path empty = fs::path(ZQ49_TEST_SCRATCH_DIR) / "empty";
    fs::create_directories(empty);
    const CommandResult run = run_in(empty, "'" + zq49 + "' export out");
    EXPECT_EQ(run.exit_code, 1);
    // With both files gone the message names both, unlike the one for a program that only lacks
    // its issue.json.
    EXPECT_NE(run.output.find("there is no ZQ#49.EXE and no issue.json in this folder"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(empty / "out"));
}

} // namespace
} // namespace zq::test
