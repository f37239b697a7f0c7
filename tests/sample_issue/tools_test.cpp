// The sample issue's program file through the tool and through other programs: the menu table
// listed, every item exported, the pictures read by ImageMagick and the songs by libopenmpt's
// player.
#include "sample_issue.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zq::test {
namespace {

// Drops spaces only, so tabs and other blanks stay; a text of nothing but spaces becomes empty.
std::string trimmed_right(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A newline at the end of the text adds no empty last line, which the exact line count in the list
// test relies on.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SampleTools, ListShowsTheFivePagesRowByRowAsTheManifestHasThem) {
    const auto folder = fresh_program_folder("list");
    const CommandResult run = run_in(folder->path(), zq49_command() + " list");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto lines = lines_of(run.output);
    // One heading line and 5 pages of 36 rows: 1 + 180.
    ASSERT_EQ(lines.size(), 181u) << run.output;
    EXPECT_EQ(lines[0].rfind("row", 0), 0u) << lines[0];

    // Exactly two spaces stand before the last group, so further leading spaces belong to the
    // title and are compared with it. Groups 4 to 6, a word and two numbers, are checked for their
    // form only.
    const std::regex row_line(R"(^p([1-5])-r(\d\d) (\d) (\w+) +(\d+) +(\d+)  (.*)$)");
    std::map<int, int> rows_of_page;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, row_line)) << lines[i];
        const int page = std::stoi(m[1]) - 1;
        const int row = std::stoi(m[2]);
        // In table order: page after page, row after row.
        ASSERT_EQ(page * 36 + row, static_cast<int>(i - 1)) << lines[i];
        // The order check has just tied page * 36 + row to i - 1, at most 179, so this lookup
        // stays within the table.
        const SampleRow& expected = sample_row(page, row);
        EXPECT_EQ(std::stoi(m[3]), expected.kind) << lines[i];
        EXPECT_EQ(trimmed_right(m[7]), trimmed_right(expected.title)) << lines[i];
        ++rows_of_page[page + 1];
    }
    // The order check alone would let "p1-r40" pass in the place of "p2-r04", since both give 40.
    // The count per page rules that out.
    EXPECT_EQ(rows_of_page, (std::map<int, int>{{1, 36}, {2, 36}, {3, 36}, {4, 36}, {5, 36}}));
}

// Width and height from a PCX header: window Xmax and Ymax, from 0.
std::pair<int, int> pcx_size(const fs::path& file) {
    // The two bytes are little-endian: 3F 01 is 0x013F, or 319, and the width is 320. The shift
    // binds tighter than the bitwise or, and at() throws on a file too short to hold the header
    // fields.
    const Bytes pcx = read_bytes(file);
    return {(pcx.at(8) | pcx.at(9) << 8) + 1, (pcx.at(10) | pcx.at(11) << 8) + 1};
}

// One export for the tests below; each checks that it went well before reading it.
fs::path exported() {
    // Members are initialised in the order they are declared, and the command runs in the folder,
    // so the folder has to come first.
    struct Export {
        std::unique_ptr<ScratchFolder> folder = fresh_program_folder("export");
        CommandResult result = run_in(folder->path(), zq49_command() + " export out");
    };
    // The export runs on the first call only. A failed run is kept too, so each later test throws
    // with the same output instead of reading a partial folder.
    static const Export run;
    if (run.result.exit_code != 0) throw std::runtime_error("zq49 export: " + run.result.output);
    return *run.folder / "out";
}

TEST(SampleExport, EveryItemAndBlobIsWrittenAndNothingElse) {
    // These five belong to the issue as a whole; the loop adds one name per article, picture or
    // file row, and labels add none. Comparing whole sets makes a missing file and an extra one
    // fail alike.
    std::set<std::string> expected{"title.png", "intro.png", "background.png", "intro.mod",
                                   "main.mod"};
    for (const SampleRow& r : sample_rows()) {
        const std::string name = row_name(r.page, r.row);
        if (r.kind == 1) expected.insert(name + ".txt");
        if (r.kind == 2) expected.insert(name + ".png");
        // A file row keeps the base name of its source: row 7 of the first page with "files/a.txt"
        // would give "p1-r07-a.txt".
        if (r.kind == 3) expected.insert(name + "-" + fs::path(r.file).filename().string());
    }
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(exported()))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected);
}

TEST(SampleExport, ArticlesAndFilesComeBackAsTheyWereWritten) {
    int articles = 0;
    for (const SampleRow& r : sample_rows()) {
        const std::string name = row_name(r.page, r.row);
        SCOPED_TRACE(name + " " + r.file);
        if (r.kind == 1) {
            EXPECT_EQ(read_bytes(exported() / (name + ".txt")),
                      read_bytes(sample_sources() / r.file));
            ++articles;
        }
        if (r.kind == 3) {
            EXPECT_EQ(read_bytes(exported() / (name + "-" + fs::path(r.file).filename().string())),
                      read_bytes(sample_sources() / r.file));
        }
    }
    // Keeps the test from passing on a manifest whose articles were not found at all.
    EXPECT_GT(articles, 30);
}

TEST(SampleExport, ImageMagickReadsEveryPictureAtItsSize) {
    // The title's size is read from its source picture, while the intro and background have fixed
    // sizes.
    std::map<std::string, std::pair<int, int>> expected{
        {"title.png", pcx_size(sample_generated() / "title.pcx")},
        {"intro.png", {320, 200}},
        {"background.png", {640, 480}}};
    for (const SampleRow& r : sample_rows()) {
        if (r.kind == 2)
            expected[row_name(r.page, r.row) + ".png"] = pcx_size(sample_generated() / r.file);
    }
    // With the three fixed entries, this asks for at least eight picture rows.
    ASSERT_GT(expected.size(), 10u);

    std::string names;
    // The single quotes here and around the format keep the shell from changing them; the doubled
    // backslash hands identify a backslash and an n, which it turns into the line break itself.
    for (const auto& [name, size] : expected) names += " '" + name + "'";
    const CommandResult run =
        run_in(exported(), identify_command() + " -format '%f %w %h %m\\n'" + names);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::map<std::string, std::pair<int, int>> identified;
    for (const std::string& line : lines_of(run.output)) {
        std::istringstream fields(line);
        std::string name, format;
        int width = 0, height = 0;
        // Splitting at blanks works because the picture names contain none.
        ASSERT_TRUE(fields >> name >> width >> height >> format) << line;
        EXPECT_EQ(format, "PNG") << line;
        identified[name] = {width, height};
    }
    EXPECT_EQ(identified, expected) << run.output;
}

// The fields of `openmpt123 --info`, "Channels...: 4": the name before the dots, the value after
// ": ". The banner lines before them have no such form.
std::map<std::string, std::string> module_info(const fs::path& folder, const std::string& file) {
    // The exit code is checked with EXPECT because gtest's ASSERT macros return without a value
    // and cannot stand in a function that returns a map. After a failure the caller may get an
    // empty map.
    const CommandResult run = run_in(folder, openmpt123_command() + " --info '" + file + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The name can hold neither dots nor colons, so the split falls at the first ": " and a value
    // such as "02:10.560" keeps its own colon.
    const std::regex field(R"(^([A-Za-z][A-Za-z ]*?)\.*: (.*)$)");
    std::map<std::string, std::string> info;
    for (const std::string& line : lines_of(run.output)) {
        std::smatch m;
        if (std::regex_match(line, m, field)) info[m[1]] = m[2];
    }
    return info;
}

// "02:10.560" or "1:02:10.560" in seconds; negative when it is neither.
double duration_seconds(const std::string& text) {
    const std::regex form(R"(^(?:(\d+):)?(\d+):(\d+(?:\.\d+)?)$)");
    std::smatch m;
    // The negative result fails the minimum length asked for below, so an unreadable duration
    // cannot pass as a long song.
    if (!std::regex_match(text, m, form)) return -1;
    // The hours group is unset in "02:10.560", and stod would throw on its empty text. That form
    // gives 2 * 60 + 10.56 = 130.56, and "1:02:10.560" gives 3730.56.
    const double hours = m[1].matched ? std::stod(m[1]) : 0;
    return hours * 3600 + std::stod(m[2]) * 60 + std::stod(m[3]);
}

TEST(SampleExport, TheSongsAreTheGeneratedOnesAndThePlayerReadsThem) {
    for (const char* song : {"intro.mod", "main.mod"})
        EXPECT_EQ(read_bytes(exported() / song), read_bytes(sample_generated() / song)) << song;

    const auto intro = module_info(exported(), "intro.mod");
    const auto main = module_info(exported(), "main.mod");
    for (const auto* info : {&intro, &main}) {
        // Stops the test here when the player's output gave no fields, as at() below would
        // otherwise throw without saying why.
        ASSERT_TRUE(info->contains("Channels") && info->contains("Type")) << "no fields read";
        EXPECT_EQ(info->at("Channels"), "4");
        EXPECT_NE(info->at("Type").find("M.K."), std::string::npos) << info->at("Type");
    }
    ASSERT_TRUE(intro.contains("Orders"));
    EXPECT_EQ(intro.at("Orders"), "4");
    ASSERT_TRUE(main.contains("Duration"));
    EXPECT_GE(duration_seconds(main.at("Duration")), 90.0) << main.at("Duration");
}

} // namespace
} // namespace zq::test
