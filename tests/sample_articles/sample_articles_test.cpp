// The sample issue's menu and articles hold every case the reader has to show: checked here from
// the source tree, so a careless edit of an article cannot quietly lose one.
#include "data/codepage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
namespace {

// ZQ49_SAMPLE_ISSUE comes from the build as a path; the manifest and the files it names are looked
// up under this folder.
const std::filesystem::path issue_dir = ZQ49_SAMPLE_ISSUE;

// Two columns of 18 rows; the layout test's `r % 18` rests on this split.
constexpr std::size_t rows_per_page = 36;
constexpr std::size_t title_width = 31;
constexpr std::size_t screen_columns = 76; // cell columns 4 to 79
constexpr std::size_t lines_per_page = 20;
constexpr std::size_t max_pages = 50;            // the reader's page table
constexpr std::size_t work_buffer_text = 64'999; // 65,006 bytes less the 6 in front and the FFh
constexpr char32_t no_break_space = 0xA0;

// Binary mode keeps any CR in the source, which the font test must be able to see.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Turns UTF-8 into one char32_t per character, so that size() counts characters rather than bytes:
// "é" is two bytes but one element. The loop has no step of its own; decode_utf8 moves `i` on.
std::u32string decode(const std::string& utf8, const std::string& what) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = decode_utf8(utf8, i);
        if (!c) throw std::runtime_error(what + ": malformed UTF-8 at byte " + std::to_string(i));
        out += *c;
    }
    return out;
}

// Starts with one empty line so that back() is valid from the first character. A final '\n' opens
// an empty line that is dropped again: "a\nb\n" gives two lines, "a\n\n" gives "a" and an empty
// one, and an empty text gives none. Unlike reader_lines(), it keeps a last line without a line
// end and the text behind a no-break space.
std::vector<std::u32string> split_lines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (const char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

struct Article {
    std::string file;
    std::u32string title;
    std::u32string text;
    bool end_marker = true;

    // The reader counts a line at each CR (one per '\n' here) up to the first FFh (U+00A0); a
    // last line without a line end, and the closing 1Ah, count for nothing.
    std::size_t reader_lines() const {
        // Without a no-break space, find returns end() and the whole text is counted.
        const auto end = std::find(text.begin(), text.end(), no_break_space);
        return static_cast<std::size_t>(std::count(text.begin(), end, U'\n'));
    }
    // An exact multiple of 20 adds an empty page: 39 lines make 2 pages, 40 make 3, and none still
    // makes 1.
    std::size_t reader_pages() const { return reader_lines() / lines_per_page + 1; }
    bool ends_with_line_end() const { return !text.empty() && text.back() == U'\n'; }
    // Bytes in the work buffer once converted: one per character, CR LF, and the 1Ah.
    std::size_t converted_size() const {
        // A '\n' is counted twice, because it becomes CR LF: "ab\n" with its end marker takes 3 +
        // 1 + 1 = 5 bytes.
        return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), U'\n')) +
               (end_marker ? 1 : 0);
    }
};

// A menu row. Kind 0 is a label and has no file; 1 is a text, 2 a picture and 3 a file.
struct Row {
    std::u32string title;
    int kind = 0;
    std::string file;
};

// The articles hold their own copies of the title and file name of each kind 1 row, in menu order,
// so tests can go through them without the pages.
struct Issue {
    std::vector<std::vector<Row>> pages;
    std::vector<Article> articles;
    nlohmann::json manifest;
};

// Loads the issue on first use and shares it, read-only, among the tests. If loading throws, the
// static stays uninitialised and the next test tries again, so a broken manifest fails each test
// that needs it. Keys read with at() must be there; "file" and "end_marker" may be left out.
const Issue& sample_issue() {
    static const Issue issue = [] {
        Issue loaded;
        loaded.manifest = nlohmann::json::parse(read_file(issue_dir / "manifest.json"));
        for (const auto& page : loaded.manifest.at("pages")) {
            auto& rows = loaded.pages.emplace_back();
            for (const auto& entry : page) {
                Row row{decode(entry.at("title").get<std::string>(), "title"),
                        entry.at("kind").get<int>(), entry.value("file", std::string{})};
                if (row.kind == 1) {
                    loaded.articles.push_back({row.file, row.title,
                                               decode(read_file(issue_dir / row.file), row.file),
                                               entry.value("end_marker", true)});
                }
                // The move comes last, since the article above is still built from this row's
                // title and file name.
                rows.push_back(std::move(row));
            }
        }
        return loaded;
    }();
    return issue;
}

// Goes through the font's code page, so a character the font lacks comes out as "?" and a failure
// message can still be printed.
std::string utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        const auto b = encode_char(c, CodePage::Font);
        out += b ? byte_to_utf8(*b, CodePage::Font) : "?";
    }
    return out;
}

bool is_plain_8_3_name(const std::string& name) {
    // Splitting at the first dot leaves a second one in the extension, where it is refused:
    // "A.B.C" fails, as do "README." with its empty extension and names in lower case.
    const auto dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto plain = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                   c == '$' || c == '#';
        });
    };
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 && plain(base) && plain(ext) &&
           (dot == std::string::npos || !ext.empty());
}

// Bytes that would end or break a line where a character was meant.
bool is_text_control(std::uint8_t b) {
    return b == 0 || b == '\r' || b == '\n' || b == 0x1A;
}

TEST(SampleMenu, FivePagesOfThirtySixRowsEachLaidOutInSections) {
    const auto& pages = sample_issue().pages;
    ASSERT_EQ(pages.size(), 5u);
    const std::u32string separator(title_width, U'=');
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // ASSERT rather than EXPECT, because the loop below indexes 36 rows whatever the page's
        // size.
        ASSERT_EQ(pages[p].size(), rows_per_page) << "page " << p;
        for (std::size_t r = 0; r < rows_per_page; ++r) {
            const Row& row = pages[p][r];
            const std::string where = "page " + std::to_string(p) + " row " + std::to_string(r);
            EXPECT_LE(row.title.size(), title_width) << where;
            EXPECT_GE(row.kind, 0) << where;
            EXPECT_LE(row.kind, 3) << where;
            // Comparing the two conditions catches both mistakes: a label with a file, and another
            // kind without one.
            EXPECT_EQ(row.kind == 0, row.file.empty()) << where << ": a file goes with kinds 1-3";
            if (row.kind != 0) continue;
            // The size is tested before the second character is read. A row of a single space is
            // thus no heading, and not blank either, so it fails below.
            const bool heading =
                row.title.size() > 1 && row.title[0] == U' ' && row.title[1] != U' ';
            EXPECT_TRUE(heading || row.title == separator || row.title.empty())
                << where << ": a label is a heading, a separator or blank";
            // A section never runs across the foot of a column into the next.
            const bool last_of_column = r % 18 == 17;
            if (heading) {
                // Rows 17 and 35 end their columns. Stopping here also keeps the read of row r + 1
                // within the page.
                ASSERT_FALSE(last_of_column) << where;
                EXPECT_EQ(pages[p][r + 1].title, separator)
                    << where << ": heading without separator";
            }
            if (row.title == separator) {
                // Row 0 is among those refused, so r - 1 below cannot wrap around.
                ASSERT_NE(r % 18, 0u) << where;
                const auto& above = pages[p][r - 1].title;
                EXPECT_TRUE(above.size() > 1 && above[0] == U' ') << where << ": stray separator";
            }
        }
    }
}

TEST(SampleMenu, HoldsEnoughTextsAndPicturesAndOneFileRow) {
    std::map<int, int> kinds;
    std::vector<const Row*> file_rows;
    std::set<std::string> pictures;
    for (const auto& page : sample_issue().pages)
        for (const auto& row : page) {
            ++kinds[row.kind];
            if (row.kind == 3) file_rows.push_back(&row);
            if (row.kind == 2) pictures.insert(row.file);
        }
    EXPECT_GE(kinds[1], 30);
    EXPECT_GE(kinds[2], 8);
    // The set holds each picture's file once, so a smaller size than the row count means a repeat.
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(kinds[2])) << "a picture shown twice";
    ASSERT_EQ(file_rows.size(), 1u);

    // The reader names the file by the title's first 12 characters.
    std::string name = utf8(file_rows[0]->title.substr(0, 12));
    // Drops the padding after a name shorter than 12 characters. For a title of spaces alone, npos
    // + 1 is 0 and the name becomes empty, which the check below refuses.
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_TRUE(is_plain_8_3_name(name)) << name;
    EXPECT_EQ(std::filesystem::path(file_rows[0]->file).filename().string(), name);
    EXPECT_TRUE(std::filesystem::is_regular_file(issue_dir / file_rows[0]->file));
}

TEST(SampleMenu, EveryTitleIsInTheFontAndOneFillsTheWholeWidth) {
    bool full_width = false;
    for (const auto& page : sample_issue().pages)
        for (const auto& row : page) {
            // A separator is also 31 wide, so rows starting with '=' do not count; the size test
            // first keeps title[0] off empty titles.
            full_width |= row.title.size() == title_width && row.title[0] != U'=';
            for (const char32_t c : row.title) {
                const auto b = encode_char(c, CodePage::Font);
                ASSERT_TRUE(b.has_value()) << utf8(row.title) << ": U+" << std::hex << +c;
                EXPECT_FALSE(is_text_control(*b)) << utf8(row.title);
            }
        }
    EXPECT_TRUE(full_width) << "no title of exactly 31 characters";
}

TEST(SampleMenu, HeadingsShowEveryHeavyLetter) {
    std::set<std::uint8_t> heavy;
    for (const auto& page : sample_issue().pages)
        for (const auto& row : page)
            if (row.kind == 0 && !row.title.empty() && row.title[0] == U' ')
                for (const char32_t c : row.title) heavy.insert(*encode_char(c, CodePage::Font));
    // The set also holds the headings' ordinary letters and spaces; just the codes E0h to F3h are
    // looked up, 19 of them without E9h.
    for (std::uint8_t b = 0xE0; b <= 0xF3; ++b) {
        if (b == 0xE9) continue; // Ő, a plain letter among the heavy ones
        EXPECT_TRUE(heavy.count(b)) << "heavy letter " << byte_to_utf8(b, CodePage::Font);
    }
}

TEST(SampleArticles, EveryCharacterIsInTheFont) {
    for (const auto& article : sample_issue().articles) {
        // Sources must use a bare LF: converted_size() adds the CR itself.
        EXPECT_EQ(article.text.find(U'\r'), std::u32string::npos)
            << article.file << ": CR in source";
        for (const char32_t c : article.text) {
            if (c == U'\n') continue;
            const auto b = encode_char(c, CodePage::Font);
            ASSERT_TRUE(b.has_value()) << article.file << ": U+" << std::hex << +c;
            EXPECT_FALSE(is_text_control(*b)) << article.file << ": U+" << std::hex << +c;
        }
    }
}

TEST(SampleArticles, FitTheWorkBufferAndThePageTable) {
    for (const auto& article : sample_issue().articles) {
        // Strictly less, so the largest text that passes converts to 64,998 bytes.
        EXPECT_LT(article.converted_size(), work_buffer_text) << article.file;
        // This allows up to 999 lines: 999 / 20 + 1 = 50, while 1,000 would need page 51.
        EXPECT_LE(article.reader_pages(), max_pages) << article.file;
        // Fails for an article whose first line end is missing or comes after a no-break space, as
        // the reader would count no line.
        EXPECT_GT(article.reader_lines(), 0u) << article.file;
    }
}

TEST(SampleArticles, LinesFitTheScreenSaveOneDeliberatelyLongLine) {
    std::vector<std::string> long_lines;
    bool at_the_edge = false;
    for (const auto& article : sample_issue().articles)
        for (const auto& line : split_lines(article.text)) {
            // Measured over the whole text, including what a no-break space hides from the reader.
            if (line.size() > screen_columns)
                long_lines.push_back(article.file + ": " + utf8(line));
            at_the_edge |= line.size() == screen_columns;
        }
    ASSERT_EQ(long_lines.size(), 1u) << ::testing::PrintToString(long_lines);
    EXPECT_TRUE(at_the_edge) << "no line of exactly 76 characters";
}

TEST(SampleArticles, CoverTheReadersEdgeCases) {
    const auto& articles = sample_issue().articles;
    const auto count = [&](auto&& pred) {
        return std::count_if(articles.begin(), articles.end(), pred);
    };

    // 920 lines fill 46 pages of 20.
    EXPECT_GE(count([](const Article& a) { return a.reader_lines() >= 920; }), 1) << "46 pages";
    // Ends on a page's last line: the reader then shows one more, empty page.
    EXPECT_GE(count([](const Article& a) {
                  // A last line without a line end, or a no-break space, would change where the
                  // article stops, so both are ruled out. The final '\n' also means at least one
                  // line, so the multiple of 20 is never zero.
                  return a.reader_lines() % lines_per_page == 0 && a.ends_with_line_end() &&
                         a.text.find(no_break_space) == std::u32string::npos;
              }),
              2);
    // The missing 1Ah and the missing last line end are separate cases; one article may serve for
    // both.
    EXPECT_GE(count([](const Article& a) { return !a.end_marker; }), 1);
    EXPECT_GE(count([](const Article& a) { return !a.ends_with_line_end(); }), 1);

    const auto cut =
        count([](const Article& a) { return a.text.find(no_break_space) != std::u32string::npos; });
    EXPECT_EQ(cut, 1) << "one article cut short by FFh";
    for (const auto& a : articles)
        if (a.text.find(no_break_space) != std::u32string::npos) {
            // 69 lines give 69 / 20 + 1 = 4 pages, the last one partly filled with 9 lines.
            EXPECT_GE(a.reader_lines(), 69u) << a.file;
            // At least one character must follow the no-break space, or cutting there would prove
            // nothing.
            EXPECT_GT(a.text.size(), a.text.find(no_break_space) + 1)
                << a.file << ": nothing to hide";
        }
}

// Collects characters from titles and texts together, so a letter found in a single title is
// enough. They are compared by code point: a plain letter followed by a combining accent does not
// count.
TEST(SampleArticles, UseEveryHungarianLetter) {
    std::set<char32_t> seen;
    for (const auto& page : sample_issue().pages)
        for (const auto& row : page) seen.insert(row.title.begin(), row.title.end());
    for (const auto& article : sample_issue().articles)
        seen.insert(article.text.begin(), article.text.end());
    for (const char32_t c : std::u32string(U"áéíóöőúüűÁÉÍÓÖŐÚÜŰ"))
        EXPECT_TRUE(seen.count(c)) << utf8(std::u32string(1, c));
}

TEST(SampleIssue, NamesTheBlobsAndTheSong) {
    // A key missing from the manifest makes at() throw, which fails the test just as a wrong value
    // does.
    const auto& m = sample_issue().manifest;
    EXPECT_EQ(m.at("title_picture"), "title.pcx");
    EXPECT_EQ(m.at("intro_module"), "intro.mod");
    EXPECT_EQ(m.at("main_module"), "main.mod");
    EXPECT_EQ(m.at("intro_picture"), "intro.pic");
    EXPECT_EQ(m.at("background"), "background.pbm");
    EXPECT_EQ(m.at("song").at("title"), "Éjféli kódfejtés");
    EXPECT_EQ(m.at("song").at("credit"), "ZQ Zenegép");
}

} // namespace
} // namespace zq
