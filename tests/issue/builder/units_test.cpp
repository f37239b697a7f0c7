// The builder's conversions and checks, case by case, and the build command's failure contract.
#include "dcl/explode.h"
#include "issue/builder/font_text.h"
#include "issue/builder/issue_error.h"
#include "issue/builder/loaded_issue.h"
#include "issue/builder/pcx_picture.h"
#include "tests/issue/builder/issue_workspace.h"
#include "tests/support/reserved_name_cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace zq::test {
namespace {

// Row-name checks take a whole encoded title field of fixed size, so each literal goes through the
// encoder first. A bare "README" therefore also proves that the unused rest of the field is not
// taken for part of the name.
std::array<std::uint8_t, menu_title_length> title(const std::string& utf8) {
    return encode_menu_title(utf8, "test");
}

TEST(FileRowName, TakesTheFirstTwelveCharactersLessTrailingSpaces) {
    // "ZQTOOL.COM" is ten characters and two spaces follow, so the description starts exactly at
    // the thirteenth, outside the name.
    EXPECT_EQ(file_row_name(title("ZQTOOL.COM  segédprogram")), "ZQTOOL.COM");
    EXPECT_EQ(file_row_name(title("README")), "README");
    // A row's name may have no extension at all, and "12345678.123" fills all twelve characters
    // with no space before the end.
    for (const char* good : {"A.TXT", "ZQTOOL.COM  leírás", "README", "A_B-C~1.$$$", "12345678.123",
                             "x{y}.(z)", "readme.txt"})
        EXPECT_FALSE(file_row_name_fault(title(good))) << good;
    // Each of these breaks a rule of its own: a missing base or extension, a leading or inner
    // space, a second dot, a separator, a wildcard, an accented letter. "123456789.TX" is exactly
    // twelve characters, so its nine-character base is what gets it refused, not a cut.
    for (const char* bad : {"", "   A.TXT", ".TXT", "A.", "A.TEXT", "A/B.TXT", "C:X.COM", "A..B",
                            "ÁRVÍZ.TXT", "A B.TXT", "123456789.TX", "A.B.C", "A*.TXT", "A+B.COM"})
        EXPECT_TRUE(file_row_name_fault(title(bad))) << bad;
}

TEST(FileRowName, RefusesTheProgramsOwnFilesAndTheDevicesWhateverTheirCase) {
    // Padding to twelve puts the description just behind the name field, as in a real row. A name
    // in the table must not exceed twelve characters, because the unsigned 12 - size would wrap to
    // a huge count.
    for (const auto& [name, what] : reserved_name_cases)
        EXPECT_EQ(
            file_row_name_fault(title(std::string(name).append(12 - name.size(), ' ') + "leírás")),
            "file name \"" + std::string(name) + "\" names " + std::string(what) +
                ", which no file row may write");
    // Names close to the reserved ones must still pass, so a check that matched too loosely fails
    // here.
    for (const auto name : near_miss_names)
        EXPECT_FALSE(file_row_name_fault(title(std::string(name)))) << name;
}

TEST(ArticleText, ConvertsLineEndsAndCharacters) {
    // With end_marker set the converter appends 1Ah. The fault's reason is read only when the
    // expectation fails, so an absent fault is never dereferenced.
    const auto convert = [](std::string_view utf8, bool end_marker = true) {
        const auto text = convert_article(as_bytes(utf8), end_marker);
        EXPECT_FALSE(text.fault) << text.fault->reason;
        return std::string(text.bytes.begin(), text.bytes.end());
    };
    // A lone LF and a CR LF both become one CR LF; the CR already there is not doubled.
    EXPECT_EQ(convert("a\nb\r\nc"), "a\r\nb\r\nc\x1A");
    // The leading three bytes are a UTF-8 byte order mark, which leaves nothing in the output.
    // Without the end marker the text stops at its last line end.
    EXPECT_EQ(convert("\xEF\xBB\xBFő ű Ő Ű\n", false), "\x93 \x96 \xE9 \x9D\r\n");
    // The expected literal is split because "\xFFb" would be read as a single, longer hex escape.
    EXPECT_EQ(convert("a\u00A0b"), "a\xFF"
                                   "b\x1A");
    // Each bold letter takes four bytes in UTF-8 and comes out as one.
    EXPECT_EQ(convert("𝐁𝐮"), "\xE0\xF3\x1A");
    EXPECT_EQ(convert(""), "\x1A");
    // The way back undoes both additions: CR LF becomes LF again and the closing 1Ah disappears.
    EXPECT_EQ(article_to_utf8(as_bytes(convert("egy\nkettő\n"))), "egy\nkettő\n");
}

TEST(ArticleText, ReportsTheLineOfAFault) {
    const struct {
        std::string_view text;
        std::size_t line;
        const char* reason;
    } cases[] = {
        {"one\ntwo\rthree", 2, "a CR that is not followed by LF"},
        {"\n\n\x80", 3, "malformed UTF-8"},
        {"a\r\nb\r\n\xED\xA0\x80", 3, "malformed UTF-8"}, // a surrogate
        {"ok\n\x1A", 2, "U+001A"},
        {"ok\nok\nΣ", 3, "U+03A3"}, // code page 437 has it; the font has a heavy M there
    };
    for (const auto& c : cases) {
        const auto text = convert_article(as_bytes(c.text), true);
        // Must be an ASSERT, since the next two lines dereference the fault.
        ASSERT_TRUE(text.fault) << c.text;
        EXPECT_EQ(text.fault->line, c.line) << c.text;
        EXPECT_NE(text.fault->reason.find(c.reason), std::string::npos) << text.fault->reason;
    }
}

TEST(SongLine, TitleAndCreditFillTheirFieldsExactly) {
    // Twenty-two characters is the longest title or credit that fits. The fields then join without
    // a gap: the title and a space fill 6 to 28, "from " 29 to 33, the credit and a space 34 to
    // 56.
    const SongLine line = make_song_line(std::string(22, 'T'), std::string(22, 'C'), "test");
    const std::string text(line.begin(), line.end() - 1);
    EXPECT_EQ(text.substr(6, 23), std::string(22, 'T') + " ");
    EXPECT_EQ(text.substr(29, 5), "from ");
    EXPECT_EQ(text.substr(34, 23), std::string(22, 'C') + " ");
    EXPECT_EQ(line.back(), 0);
    // One character too many is refused, not cut. The euro sign below is only three bytes of
    // UTF-8, so there it is the character that is refused, not the length.
    EXPECT_THROW(make_song_line("T", std::string(23, 'C'), "test"), IssueError);
    EXPECT_THROW(make_song_line("€", "C", "test"), IssueError);
}

TEST(Pcx, DecodesRunsAsTheViewerDoes) {
    // 320×200: C0h 05h is one pixel of 5, C3h 07h three of 7, BFh one of BFh; then runs to fill.
    fixture::Bytes pcx = fixture::make_pcx(
        320, 200, [](int, int) { return 9; }, fixture::rainbow_palette());
    // These five bytes stand for 1 + 3 + 1 = 5 pixels. BFh is the largest value that can stand for
    // itself, as a byte with both top bits set is a run count.
    const fixture::Bytes head = {0xC0, 0x05, 0xC3, 0x07, 0xBF};
    // Replace the first line's first run (C?h 09h) of 63 pixels by 5 pixels and a 58-pixel run.
    ASSERT_EQ(pcx[128], 0xC0 | 63);
    pcx.erase(pcx.begin() + 128, pcx.begin() + 130);
    fixture::Bytes start = head;
    // 5 + 58 = 63, the length of the run taken out, so everything after it keeps its place in the
    // line.
    start.insert(start.end(), {0xC0 | 58, 0x09});
    pcx.insert(pcx.begin() + 128, start.begin(), start.end());
    const IndexedImage image = decode_pcx(pcx, "test");
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    const std::uint8_t expected[] = {5, 7, 7, 7, 0xBF, 9};
    // Only the first six pixels are compared; the sixth, a 9, shows that the fill run begins right
    // after the spliced pixels.
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.pixels.begin()));
    EXPECT_EQ(image.palette, fixture::rainbow_palette());
}

TEST(Pcx, AcceptsTheShapesTheViewerShows) {
    // The column number is cut to a byte, so the pattern repeats every 256 pixels.
    const auto picture = [](int w, int h) {
        return fixture::make_pcx(
            w, h, [](int x, int) { return static_cast<std::uint8_t>(x); },
            fixture::rainbow_palette());
    };
    EXPECT_EQ(decode_pcx(picture(640, 480), "t").pixels.size(), 640u * 480u);
    // The accepted heights at width 640 are single values and not a range: 351 and 480 pass, while
    // 350 and 479, below, are refused.
    EXPECT_EQ(decode_pcx(picture(640, 351), "t").height, 351);
    EXPECT_EQ(decode_pcx(picture(320, 200), "t").width, 320);
    for (const auto& [w, h] : {std::pair{640, 479}, {640, 350}, {320, 240}, {800, 600}, {640, 200}})
        EXPECT_THROW(decode_pcx(picture(w, h), "t"), IssueError) << w << "x" << h;
}

TEST(IssueJson, LoadsWhatTheBuilderWroteAndRefusesDamage) {
    IssueWorkspace workspace;
    ASSERT_FALSE(workspace.build());
    const auto file = workspace.outdir() / "issue.json";
    const LoadedIssue issue = load_issue_json(file);
    EXPECT_EQ(issue.menu[1].item_kind(), ItemKind::Text);
    EXPECT_EQ(issue.menu[3].item_kind(), ItemKind::File);
    // The offset counts back from the end and is negative; negated, it equals the archive's whole
    // size.
    EXPECT_EQ(-issue.archive_offset_from_end, static_cast<std::int64_t>(std::filesystem::file_size(
                                                  workspace.outdir() / "archive.bin")));

    const auto good = nlohmann::json::parse(read_file_bytes(file));
    // Every entry makes one change to a good file: a row lost, digits that are not hex, rows out
    // of order, a colour level one above the VGA's 63, a missing key, and an offset that should be
    // negative.
    const std::function<void(nlohmann::json&)> damages[] = {
        [](auto& j) { j["rows"].erase(j["rows"].size() - 1); },
        [](auto& j) { j["rows"][3]["title_hex"] = std::string(62, 'g'); },
        [](auto& j) { std::swap(j["rows"][0], j["rows"][1]); },
        [](auto& j) { j["menu_palette"][7][1] = 64; },
        [](auto& j) { j.erase("blobs"); },
        [](auto& j) { j["archive_offset_from_end"] = 5; },
    };
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        // A fresh copy each time, so that one damage cannot hide behind an earlier one.
        auto damaged = good;
        damages[i](damaged);
        workspace.write("out/issue.json", damaged.dump());
        EXPECT_THROW(load_issue_json(file), IssueError) << i;
    }
}

// The builder's checks come back as it recorded them: every row's and blob's decoded length and
// CRC-32, the background's over its bytes as they stand.
TEST(IssueJson, CarriesTheChecksOfEveryStream) {
    IssueWorkspace workspace;
    ASSERT_FALSE(workspace.build());
    const LoadedIssue issue = load_issue_json(workspace.outdir() / "issue.json");
    const Bytes archive = read_file_bytes(workspace.outdir() / "archive.bin");
    // With an offset alone the span runs to the end of the archive, so the length expected below
    // also proves that nothing follows the background.
    const auto background = std::span(archive).subspan(issue.blobs[background_blob]);
    EXPECT_EQ(issue.checks.blobs[background_blob], stream_check_of(background));
    EXPECT_EQ(issue.checks.blobs[background_blob].length, 308'024u);
    EXPECT_EQ(issue.checks.rows[0], StreamCheck{}); // a label
    for (const std::size_t row : {1, 2, 3}) {
        const MenuEntry& entry = issue.menu[row];
        // The checks describe the decoded text or file, so the row's stored bytes are exploded
        // before they are measured.
        const auto decoded =
            dcl::explode(std::span(archive).subspan(entry.offset(), entry.length())).bytes;
        EXPECT_EQ(issue.checks.rows[row], stream_check_of(decoded)) << row;
        // Rules out a row that decoded to nothing and matched an empty check.
        EXPECT_NE(issue.checks.rows[row].length, 0u);
    }
}

// A number out of its field's range is refused with the field's name, never wrapped or cut.
TEST(IssueJson, RefusesNumbersOutOfRangeByTheFieldsName) {
    IssueWorkspace workspace;
    ASSERT_FALSE(workspace.build());
    const auto file = workspace.outdir() / "issue.json";
    const auto good = nlohmann::json::parse(read_file_bytes(file));
    const std::int64_t size = good["archive_size"].get<std::int64_t>();
    // A row's offset or length may equal the archive's size, so the bound includes it. A blob's
    // offset must lie inside, which is why its case below ends at size - 1.
    const std::string in_archive = " is out of range (0 to " + std::to_string(size) + ")";
    struct Case {
        std::function<void(nlohmann::json&)> spoil;
        std::string reason;
    };
    // Several values would look valid if narrowed before the check: 4294967296 becomes 0 in 32
    // bits and 257 becomes 1 in a byte. The seven hex digits for crc32 make three and a half
    // bytes.
    const Case cases[] = {
        {[](auto& j) { j["rows"][1]["offset"] = 4294967295u; },
         "rows[1].offset: 4294967295" + in_archive},
        {[](auto& j) { j["rows"][1]["offset"] = 4294967296u; },
         "rows[1].offset: 4294967296" + in_archive},
        {[](auto& j) { j["rows"][1]["offset"] = -1; }, "rows[1].offset: -1" + in_archive},
        {[](auto& j) { j["rows"][1]["length"] = 1.5; },
         "rows[1].length: 1.5 is not a whole number"},
        {[](auto& j) { j["rows"][1]["kind"] = 257; },
         "rows[1].kind: 257 is out of range (0 to 255)"},
        {[](auto& j) { j["rows"][2]["decoded_length"] = 4294967296u; },
         "rows[2].decoded_length: 4294967296 is out of range (0 to 4294967295)"},
        {[](auto& j) { j["rows"][2]["crc32"] = "1234567"; }, "rows[2].crc32 must hold 4 bytes"},
        {[](auto& j) { j["blobs"][4]["offset"] = 4294967295u; },
         "blobs[4].offset: 4294967295 is out of range (0 to " + std::to_string(size - 1) + ")"},
        {[](auto& j) { j["menu_palette"][0][0] = 0.5; },
         "menu_palette[0][0]: 0.5 is not a whole number"},
        {[](auto& j) { j["archive_offset_from_end"] = 2147483648u; },
         "archive_offset_from_end: 2147483648 is out of range (-2147483647 to -1)"},
        {[](auto& j) { j["rows"][0]["page"] = "0"; }, "rows[0].page: \"0\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto spoilt = good;
        c.spoil(spoilt);
        workspace.write("out/issue.json", spoilt.dump());
        // The error is caught by hand because the whole reason is compared, not just its type.
        // ADD_FAILURE is reached only when the damaged file loads.
        try {
            load_issue_json(file);
            ADD_FAILURE() << "accepted";
        } catch (const IssueError& error) {
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
}

TEST(BuildCommand, FailsWithOneLineOnStandardErrorAndExitCode1) {
    IssueWorkspace workspace;
    workspace.manifest["pages"][0][1]["kind"] = 5;
    workspace.write("manifest.json", workspace.manifest.dump());
    const auto errors = workspace.root() / "errors.txt";
    // The single quotes keep paths with spaces whole for the shell. Only standard error goes to
    // the file, so output on the other stream would not count as a second line.
    const std::string command = "'" + std::string(ZQ49_TOOL) + "' build '" +
                                workspace.manifest_path().string() + "' '" +
                                workspace.outdir().string() + "' 2>'" + errors.string() + "'";
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(errors);
    std::string first, rest;
    std::getline(in, first);
    // Reading up to a NUL takes all that is left, line ends included, so an empty rest proves
    // there was exactly one line.
    std::getline(in, rest, '\0');
    EXPECT_NE(
        first.find(workspace.manifest_path().string() + ": pages[0][1].kind: 5 is not a kind"),
        std::string::npos)
        << first;
    EXPECT_EQ(rest, "");
    // A refused manifest must not leave even an empty output directory behind.
    EXPECT_FALSE(std::filesystem::exists(workspace.outdir()));
}

} // namespace
} // namespace zq::test
