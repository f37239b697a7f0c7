// The reader's edges on the sample issue's own articles, through `zq49 script` in a folder with a
// copy of the program file: what each page shows is read back off the shots, glyph by glyph, and
// compared with the article file.
#include "data/fonts.h"
#include "indexed_png.h"
#include "issue/builder/font_text.h"
#include "sample_issue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace zq::test {
namespace {

constexpr int lines_per_page = 20;
constexpr int first_text_row = 5;
constexpr int text_column = 4;
constexpr int columns = 80;
constexpr std::uint8_t text_colour = 255;
constexpr std::string_view no_break_space = "\xC2\xA0"; // becomes FFh, the reader's end

// The lines the reader shows, in the font's code page: those ended by a line end before the first
// no-break space.
std::vector<std::string> shown_lines(const SampleRow& row) {
    const Bytes file = read_bytes(sample_sources() / row.file);
    std::string text(file.begin(), file.end());
    if (const auto end = text.find(no_break_space); end != std::string::npos) text.resize(end);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const EncodedLine line = encode_font_line(text.substr(start, end - start));
        if (line.fault) throw std::runtime_error(row.file + ": " + *line.fault);
        lines.push_back(line.bytes);
    }
    return lines;
}

struct Article {
    SampleRow row;
    std::vector<std::string> lines;
    int pages() const { return static_cast<int>(lines.size()) / lines_per_page + 1; }
};

bool holds_no_break_space(const SampleRow& row) {
    const Bytes file = read_bytes(sample_sources() / row.file);
    return std::string(file.begin(), file.end()).find(no_break_space) != std::string::npos;
}

const std::vector<Article>& articles() {
    static const std::vector<Article> all = [] {
        std::vector<Article> found;
        for (const SampleRow& row : sample_rows())
            if (row.kind == 1) found.push_back({row, shown_lines(row)});
        return found;
    }();
    return all;
}

template <typename Pick>
const Article& first_article(Pick wanted) {
    const auto found = std::find_if(articles().begin(), articles().end(), wanted);
    if (found == articles().end()) throw std::runtime_error("the sample issue has no such article");
    return *found;
}

const Article& cut_short() {
    return first_article([](const Article& a) { return holds_no_break_space(a.row); });
}
const Article& whole_pages() {
    return first_article([](const Article& a) {
        return !a.lines.empty() && a.lines.size() % lines_per_page == 0 &&
               !holds_no_break_space(a.row);
    });
}
const Article& novel() {
    return *std::max_element(
        articles().begin(), articles().end(),
        [](const Article& a, const Article& b) { return a.lines.size() < b.lines.size(); });
}

std::string click(int x, int y, bool right = false) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + (right ? " right" : "") +
           "\nidle\nwait 50\n";
}
std::string click_button(int n, bool right = false) {
    constexpr int centres[] = {101, 134, 200, 285, 372, 457};
    return click(centres[n - 1], 440, right);
}
constexpr int previous_button = 1, next_button = 2, back_button = 3, quit_button = 6;

// From any menu page: page 1 with a right click on Previous, then Next up to the row's page, and
// the row itself.
std::string open_from_menu(const SampleRow& row) {
    std::string steps = click_button(previous_button, true);
    for (int p = 0; p < row.page; ++p) steps += click_button(next_button);
    const int x = row.row < 18 ? 40 : 400;
    const int y = 112 + 16 * (row.row % 18) + 8;
    return steps + click(x, y);
}

// One run through the three articles; its shots are read by the tests below.
struct EdgesRun {
    std::unique_ptr<ScratchFolder> folder;
    CommandResult result;
    fs::path shots;
};

const EdgesRun& edges_run() {
    static const EdgesRun run = [] {
        auto folder = fresh_program_folder("reader-edges");
        std::string script = "idle\nkey n\nidle\nkey 1\nidle\nwait 50\n" + click(320, 240);
        script += open_from_menu(cut_short().row) + "shot cut-short-first\n" +
                  click_button(next_button, true) + "shot cut-short-last\n" +
                  click_button(back_button);
        script += open_from_menu(whole_pages().row) + click_button(next_button, true) +
                  "shot whole-pages-last\n" + click_button(previous_button) +
                  "shot whole-pages-before-last\n" + click_button(back_button);
        script += open_from_menu(novel().row) + click_button(next_button, true) +
                  "shot novel-last\n" + click_button(previous_button) + "shot novel-before-last\n";
        script += click_button(quit_button) + "wait 3000\n";
        std::ofstream(*folder / "edges.zqs") << script;
        CommandResult result = run_in(folder->path(), zq49_command() + " script edges.zqs shots");
        const fs::path shots = *folder / "shots";
        return EdgesRun{std::move(folder), std::move(result), shots};
    }();
    return run;
}

// A shot of the run, once the run itself went well.
IndexedPicture shot(const std::string& name) {
    const EdgesRun& run = edges_run();
    if (run.result.exit_code != 0)
        throw std::runtime_error("zq49 script failed: " + run.result.output);
    const Bytes code = read_bytes(run.shots / "exit-code");
    if (std::string(code.begin(), code.end()) != "0\n")
        throw std::runtime_error("the reader did not end by its quit");
    return read_indexed_png(run.shots / (name + ".png"));
}

// Each cell of the text area holds the glyph of the line's character there in the text colour, or
// no ink of it at all: the page shows exactly these lines from `first` on.
testing::AssertionResult shows_page(const IndexedPicture& picture, const Article& article,
                                    int first) {
    if (picture.width != 640 || picture.height != 480)
        return testing::AssertionFailure() << "not the graphic screen";
    // The menu's colour fully faded in: (58, 46, 63) in six bits.
    const std::array<std::uint8_t, 3> ink{235, 186, 255};
    if (!std::equal(ink.begin(), ink.end(), picture.palette.begin() + text_colour * 3))
        return testing::AssertionFailure() << "the text colour is not faded in";
    for (int j = 0; j < lines_per_page; ++j) {
        const std::size_t index = static_cast<std::size_t>(first + j);
        const std::string line = index < article.lines.size() ? article.lines[index] : "";
        for (int column = 0; column < columns; ++column) {
            const int at = column - text_column;
            const auto code = static_cast<std::uint8_t>(
                at >= 0 && at < static_cast<int>(line.size()) ? line[at] : ' ');
            for (int r = 0; r < 16; ++r) {
                std::uint8_t bits = 0;
                for (int b = 0; b < 8; ++b)
                    if (picture.at(column * 8 + b, (first_text_row + j) * 16 + r) == text_colour)
                        bits |= static_cast<std::uint8_t>(0x80 >> b);
                if (bits != font_table[code * 16 + r])
                    return testing::AssertionFailure()
                           << "line " << index + 1 << " (screen row " << first_text_row + j
                           << "), column " << column << ": not the glyph of " << int(code);
            }
        }
    }
    return testing::AssertionSuccess();
}

int last_page_start(const Article& article) {
    return (article.pages() - 1) * lines_per_page;
}

TEST(SampleReaderEdges, TheNoBreakSpaceEndsTheArticleOnScreen) {
    const Article& article = cut_short();
    SCOPED_TRACE(article.row.file);
    EXPECT_TRUE(shows_page(shot("cut-short-first"), article, 0));
    // The last page ends with the last line before the byte; nothing of the text after it shows.
    EXPECT_NE(article.lines.size() % lines_per_page, 0u);
    EXPECT_TRUE(shows_page(shot("cut-short-last"), article, last_page_start(article)));
}

TEST(SampleReaderEdges, AnArticleOfWholePagesEndsOnAnEmptyPage) {
    const Article& article = whole_pages();
    SCOPED_TRACE(article.row.file);
    ASSERT_GE(article.pages(), 2);
    EXPECT_TRUE(shows_page(shot("whole-pages-last"), article, last_page_start(article)));
    EXPECT_EQ(last_page_start(article), static_cast<int>(article.lines.size()));
    EXPECT_TRUE(shows_page(shot("whole-pages-before-last"), article,
                           last_page_start(article) - lines_per_page));
}

TEST(SampleReaderEdges, TheLongestArticlesLastPageIsOneRightClickAway) {
    const Article& article = novel();
    SCOPED_TRACE(article.row.file);
    // Near the reader's 50 pages, so a page turn at a time would take dozens of clicks.
    EXPECT_GT(article.pages(), 40);
    EXPECT_LE(article.pages(), 50);
    EXPECT_TRUE(shows_page(shot("novel-last"), article, last_page_start(article)));
    EXPECT_TRUE(
        shows_page(shot("novel-before-last"), article, last_page_start(article) - lines_per_page));
}

} // namespace
} // namespace zq::test
