// The fixture issue as the build made it: its tables keep the archive's invariants, the compiled-in
// tables are the ones in issue.json, and every stream gives back what went in.
#include "archive/issue_data.h"
#include "data/codepage.h"
#include "dcl/explode.h"
#include "issue/builder/file_io.h"
#include "issue/builder/loaded_issue.h"
#include "tests/fixture/fixture_content.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zq::test {
namespace {

namespace fs = std::filesystem;

// Checks a built issue from three sides: the tables compiled into the program, the same tables
// loaded from issue.json, and the bytes of archive.bin. The fixture class loads them anew for each
// test; the tests then cut streams out of the archive by the offsets in the compiled tables,
// explode them and compare the result with the source files or with pictures and modules made
// again in memory. The tests only read, so their order does not matter.
const fs::path issue_dir = ZQ49_FIXTURE_ISSUE_DIR;
const fs::path fixture_sources = ZQ49_FIXTURE_SOURCE_DIR;

class FixtureIssue : public ::testing::Test {
  protected:
    LoadedIssue loaded = load_issue_json(issue_dir / "issue.json");
    Bytes archive = read_file_bytes(issue_dir / "archive.bin");
    const IssueData& issue = compiled_issue();

    // A view into archive, not a copy; offset and length must lie within the archive, as subspan
    // does not check them.
    std::span<const std::uint8_t> stream(std::uint32_t offset, std::uint32_t length) const {
        return std::span(archive).subspan(offset, length);
    }
    // A failed explode is recorded as a test failure but does not stop the test; the bytes
    // returned with it are compared all the same.
    Bytes exploded(const MenuEntry& entry) const {
        auto result = dcl::explode(stream(entry.offset(), entry.length()));
        EXPECT_TRUE(result.ok()) << dcl::describe(result.error);
        return result.bytes;
    }
    const MenuEntry& row(std::size_t page, std::size_t r) const {
        return issue.menu[menu_index(page, r)];
    }
};

// The article as the reader gets it, converted here character by character.
Bytes expected_text(const std::string& file, bool end_marker) {
    const Bytes utf8 = read_file_bytes(fixture_sources / "articles" / file);
    const std::string_view text(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    Bytes out;
    for (std::size_t i = 0; i < text.size();) {
        // Decoding moves i on past the character, which is why the loop has no step of its own.
        // The article must be valid UTF-8 and fit the font's code page, since both results are
        // used without a check.
        const auto c = decode_utf8(text, i);
        // Adds only the carriage return; the line feed itself goes through the encoding below, so
        // "a\nb" becomes a, 0Dh, 0Ah, b.
        if (*c == U'\n') out.push_back('\r');
        out.push_back(*encode_char(*c, CodePage::Font));
    }
    if (end_marker) out.push_back(0x1A);
    return out;
}

TEST_F(FixtureIssue, CompiledInTablesAreTheOnesInIssueJson) {
    // Compares the tables byte for byte, so titles, padding and the constant bytes of each row
    // count too.
    EXPECT_EQ(std::memcmp(issue.menu.data(), loaded.menu.data(), sizeof(MenuTable)), 0);
    EXPECT_EQ(issue.blobs, loaded.blobs);
    EXPECT_EQ(issue.archive_offset_from_end, loaded.archive_offset_from_end);
    EXPECT_EQ(issue.menu_palette, loaded.menu_palette);
    EXPECT_EQ(issue.song_line, loaded.song_line);
    EXPECT_EQ(issue.checks.rows, loaded.checks.rows);
    EXPECT_EQ(issue.checks.blobs, loaded.checks.blobs);
    // The archive is found by counting back from the end, so the offset is its negated size: 1000
    // bytes give -1000.
    EXPECT_EQ(issue.archive_offset_from_end, -static_cast<std::int64_t>(archive.size()));
}

TEST_F(FixtureIssue, OffsetsRunOnAndLengthsAreTheStreams) {
    std::uint32_t running = 0;
    std::size_t last_item = 0;
    for (std::size_t i = 0; i < issue.menu.size(); ++i) {
        const MenuEntry& e = issue.menu[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.terminator, 0x00);
        EXPECT_EQ(e.constant, 0xFE);
        // Blank rows take part as well: they have no length but carry the running offset. Items of
        // 100 and 50 bytes with a blank row between them give the offsets 0, 100 and 100, and the
        // first blob starts at 150.
        EXPECT_EQ(e.offset(), running);
        if (e.kind == 0) {
            EXPECT_EQ(e.length(), 0u);
            continue;
        }
        last_item = i;
        // The stream needs exactly its stored length: one byte less and it does not end.
        EXPECT_TRUE(dcl::explode(stream(e.offset(), e.length())).ok());
        EXPECT_FALSE(dcl::explode(stream(e.offset(), e.length() - 1)).ok());
        // A DCL stream opens with its literal mode, 1 for coded literals and 0 for plain bytes,
        // then the dictionary size in bits: 6 means 4096 bytes. Only rows of kind 1 use coded
        // literals.
        const std::uint8_t mode = e.kind == 1 ? 1 : 0;
        EXPECT_EQ(archive[e.offset()], mode);
        EXPECT_EQ(archive[e.offset() + 1], 6);
        running += e.length();
    }
    EXPECT_EQ(issue.blobs[0], running);
    for (std::size_t i = last_item + 1; i < issue.menu.size(); ++i) {
        EXPECT_EQ(issue.menu[i].offset(), issue.blobs[0]) << i;
        EXPECT_EQ(issue.menu[i].length(), 0u) << i;
    }
    // If the last row held an item, the loop above would have had no rows to check.
    EXPECT_LT(last_item, issue.menu.size() - 1) << "the fixture should end with blank rows";
}

TEST_F(FixtureIssue, BlobsFollowTheItemsAndTheBackgroundIsLastAndAsItWas) {
    const std::array<fixture::Bytes, 4> contents{fixture::make_title_picture(),
                                                 fixture::make_module(4), fixture::make_module(2),
                                                 fixture::make_intro_picture()};
    for (std::size_t b = 0; b < background_blob; ++b) {
        SCOPED_TRACE(b);
        const auto tail = std::span(archive).subspan(issue.blobs[b]);
        EXPECT_EQ(tail[0], 0);
        EXPECT_EQ(tail[1], 6);
        // No length is stored for a blob; it ends where the next one starts, and so the blobs must
        // lie in table order without gaps.
        const auto decoded = dcl::explode(tail.first(issue.blobs[b + 1] - issue.blobs[b]));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.bytes, contents[b]);
    }
    const auto background = std::span(archive).subspan(issue.blobs[background_blob]);
    const auto expected = fixture::make_background();
    // The background is not exploded and runs to the end of the archive. Both ends are given to
    // the comparison, so a stray byte after it fails too.
    EXPECT_TRUE(std::equal(background.begin(), background.end(), expected.begin(), expected.end()));
}

TEST_F(FixtureIssue, TextsComeBackInTheFontCodePageWithCrLfAndTheEndMarker) {
    EXPECT_EQ(exploded(row(0, 2)), expected_text("koszonto.txt", true));
    EXPECT_EQ(exploded(row(0, 3)), expected_text("sorok.txt", true));
    EXPECT_EQ(exploded(row(1, 6)), expected_text("ekezetek.txt", true));
    // No end marker, and a last line without a line end stays without one.
    const Bytes open_ended = exploded(row(0, 4));
    EXPECT_EQ(open_ended, expected_text("nomarker.txt", false));
    // The full stop as last byte shows that neither a line end nor 1Ah was added.
    EXPECT_EQ(open_ended.back(), '.');
    // Hungarian letters land where the font has them: ő 93h, ű 96h, Ő E9h, Ű 9Dh.
    const Bytes letters = exploded(row(1, 6));
    for (const std::uint8_t b : {0x93, 0x96, 0xE9, 0x9D, 0xE0, 0xF3})
        EXPECT_NE(std::find(letters.begin(), letters.end(), b), letters.end()) << int(b);
}

TEST_F(FixtureIssue, FileRowsAndPicturesAreStoredUnchanged) {
    // Compared with the raw source file and not through expected_text: a file row gets no carriage
    // returns, code page change or end marker.
    EXPECT_EQ(exploded(row(1, 2)), read_file_bytes(fixture_sources / "files" / "olvass.txt"));
    EXPECT_EQ(exploded(row(0, 8)), fixture::make_full_picture());
    EXPECT_EQ(exploded(row(0, 9)), fixture::make_small_picture());
    EXPECT_EQ(exploded(row(0, 10)), fixture::make_ega_picture());
}

TEST_F(FixtureIssue, TitlesArePaddedFontBytes) {
    const auto& title = row(0, 2).title; // "Beköszöntő"
    // Each letter is one byte in the font's code page, ö as 94h and ő as 93h, so the title takes
    // ten bytes and the padding starts at index 10.
    const std::uint8_t expected[] = {'B', 'e', 'k', 0x94, 's', 'z', 0x94, 'n', 't', 0x93};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), title.begin()));
    EXPECT_TRUE(std::all_of(title.begin() + 10, title.end(), [](auto c) { return c == ' '; }));
    EXPECT_TRUE(std::all_of(row(0, 1).title.begin(), row(0, 1).title.end(),
                            [](auto c) { return c == '='; }));
    // A blank row's title is filled with spaces, not zeros.
    EXPECT_EQ(row(4, 35).kind, 0);
    EXPECT_TRUE(std::all_of(row(4, 35).title.begin(), row(4, 35).title.end(),
                            [](auto c) { return c == ' '; }));
}

TEST_F(FixtureIssue, MenuPaletteIsTheBackgroundColourMapDividedByFour) {
    const auto cmap = fixture::background_cmap();
    for (std::size_t i = 0; i < cmap.size(); ++i)
        ASSERT_EQ(issue.menu_palette[i], cmap[i] / 4) << i;
    // Colour c starts at byte 3 * c, so colour 32 is bytes 96 to 98.
    const auto entry = [&](std::size_t c) {
        return std::array{issue.menu_palette[3 * c], issue.menu_palette[3 * c + 1],
                          issue.menu_palette[3 * c + 2]};
    };
    EXPECT_EQ(entry(32), (std::array<std::uint8_t, 3>{42, 4, 6}));
    EXPECT_EQ(entry(0xFF), (std::array<std::uint8_t, 3>{58, 46, 63}));
}

TEST_F(FixtureIssue, SongLineHasFromAtColumn29AndTheBoxEdges) {
    const auto line = font_text("║ │ ■ Próbadal               from a szerkesztőség        │ ║");
    // The comparison below runs over the converted size, so the length has to be right first.
    ASSERT_EQ(line.size, song_line_length);
    EXPECT_TRUE(
        std::equal(line.bytes.begin(), line.bytes.begin() + line.size, issue.song_line.begin()));
    EXPECT_EQ(issue.song_line[song_line_length], 0);
    // Columns count from 0 and equal byte positions only after conversion; in UTF-8 the box
    // characters take three bytes each and would shift them.
    EXPECT_EQ(std::string(issue.song_line.begin() + 29, issue.song_line.begin() + 34), "from ");
}

} // namespace
} // namespace zq::test
