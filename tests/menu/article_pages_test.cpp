// Articles cut into pages of 20 lines and drawn a page at a time, from texts put straight into
// the work buffer as the extraction leaves them: the text from offset 6, then 0FFh.
#include "menu_rig.h"

#include "menu/article_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zq::test {
namespace {

void put_article(WorkBuffer& buffer, const std::string& text) {
    // The strict comparison leaves room for the 0FFh. A failed ASSERT leaves only this helper, not
    // the test that called it.
    ASSERT_LT(text.size(), buffer.size() - work_data);
    std::copy(text.begin(), text.end(), buffer.begin() + work_data);
    buffer[work_data + text.size()] = 0xFF;
}

// "P03 L17": line 17 of page 3, as a line of `lines` CR LF lines numbered through.
std::string line_name(int n) {
    char name[32];
    // Up to page 99 a name is seven characters, so a line with its CR LF is nine bytes and a page
    // 180. The expected offsets below rely on that.
    std::snprintf(name, sizeof name, "P%02d L%02d", n / 20, n % 20);
    return name;
}

std::string numbered_lines(int lines) {
    std::string text;
    for (int n = 0; n < lines; ++n) text += line_name(n) + "\r\n";
    return text;
}

// Only a view: the string must outlive it.
std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct PaginationCase {
    const char* name;
    std::string text;
    int last_page;
    std::vector<std::uint16_t> starts; // the page table's entries in use
};

TEST(ArticlePages, CutsTextsIntoPagesOfTwentyLines) {
    const std::string twenty = numbered_lines(20);
    // Page starts are offsets in the whole buffer, not in the text: the second page of nine-byte
    // lines starts at 6 + 180 = 186.
    const auto at = [](std::size_t n) { return static_cast<std::uint16_t>(work_data + n); };
    // A page ends with its twentieth CR and the next starts two bytes after that CR, whatever the
    // skipped byte is. With twenty bare CRs the last is at 19, so the next page starts at 21, past
    // the 'z'. In the 1Ah case the twenty lines take 4 + 5 + 18 × 9 = 171 bytes.
    const std::vector<PaginationCase> cases = {
        {"empty", "", 0, {6}},
        {"one line without its CR", "Nincs sorvége", 0, {6}},
        {"19 lines", numbered_lines(19), 0, {6}},
        {"20 lines and 1Ah: an empty last page", twenty + "\x1A", 1, {6, at(twenty.size())}},
        {"40 lines and 1Ah",
         numbered_lines(40) + "\x1A",
         2,
         {6, at(twenty.size()), at(2 * twenty.size())}},
        {"21 lines", numbered_lines(21), 1, {6, at(twenty.size())}},
        {"0FFh inside ends it", numbered_lines(5) + "\xFF" + numbered_lines(40), 0, {6}},
        {"1Ah and 0 do not end it",
         std::string("a\x1A\r\nb\0c\r\n", 9) + numbered_lines(18) + "x\r\n",
         1,
         {6, at(4 + 5 + 18 * 9)}},
        {"CRs alone count as lines", std::string(20, '\r') + "z", 1, {6, at(21)}},
    };
    for (const PaginationCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig("");
        ArticlePages pages(rig.work_buffer, rig.screen);
        put_article(rig.work_buffer, c.text);
        // A page number left from an earlier article; pagination has to set it back to 0.
        pages.set_current_page(7);
        pages.paginate_article();
        EXPECT_EQ(pages.last_page(), c.last_page);
        EXPECT_EQ(pages.current_page(), 0);
        // The whole table is checked, so entries past the last page must be zero.
        for (std::size_t k = 0; k < pages.page_table().size(); ++k) {
            const std::uint16_t want = k < c.starts.size() ? c.starts[k] : 0;
            ASSERT_EQ(pages.page_table()[k], want) << "entry " << k;
        }
    }
}

// The page's lines from cell row 5 on in colour 255, nothing else over the picture.
void expect_page_shows(MenuRig& rig, const std::vector<std::string>& lines) {
    // Starts from the bare background, so a stray pixel outside the expected lines counts as a
    // difference too.
    ExpectedScreen expected(rig.background_pixels);
    for (std::size_t j = 0; j < lines.size(); ++j)
        expected.text(4, 5 + static_cast<int>(j), bytes(lines[j]), 255);
    EXPECT_EQ(expected.differences(rig), "");
}

TEST(ArticlePages, DrawsEachPageOfALongArticleWithNoneLost) {
    MenuRig rig("");
    ArticlePages pages(rig.work_buffer, rig.screen);
    // 1,250 lines make 62 full pages and a last one of ten, numbered 0 to 62.
    constexpr int lines = 1'250; // more than 50 pages
    put_article(rig.work_buffer, numbered_lines(lines) + "\x1A");
    pages.paginate_article();
    ASSERT_EQ(pages.last_page(), 62);
    for (std::uint16_t page = 0; page <= pages.last_page(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Wipes the page before, whose text would otherwise stay under the new one.
        rig.background.redraw_background();
        pages.set_current_page(page);
        pages.draw_article_page();
        std::vector<std::string> shown;
        for (int n = page * 20; n < std::min(lines, page * 20 + 20); ++n)
            shown.push_back(line_name(n));
        expect_page_shows(rig, shown);
    }
}

TEST(ArticlePages, APageDrawsTheSameAgainAfterItsLineEndsWereReplaced) {
    MenuRig rig("");
    ArticlePages pages(rig.work_buffer, rig.screen);
    put_article(rig.work_buffer, numbered_lines(45));
    pages.paginate_article();
    pages.set_current_page(1);
    pages.draw_article_page();
    // With the first drawing wiped, only the second is judged, and it has to find its line ends in
    // the buffer as the first one left them.
    rig.background.redraw_background();
    pages.draw_article_page();
    std::vector<std::string> shown;
    for (int n = 20; n < 40; ++n) shown.push_back(line_name(n));
    expect_page_shows(rig, shown);
}

TEST(ArticlePages, StopsAtTheTextsEndAndSkipsTheByteAfterALineEnd) {
    struct DrawCase {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Drawing follows other rules than pagination: 1Ah stops it, and a 0 ends a line just as a CR
    // does. The explicit length of 8 keeps the literal from stopping at its NUL; the 'X' behind it
    // is the byte skipped.
    const std::vector<DrawCase> cases = {
        {"empty", "", {}},
        {"a last line without CR is not shown", "egy\r\nkettő nélkül", {"egy"}},
        {"1Ah ends the page",
         "egy\r\n\x1A"
         "kettő\r\n",
         {"egy"}},
        {"0 ends a line, the byte after it is skipped",
         std::string("ab\0Xcd\r\n", 8),
         {"ab", "cd"}},
        {"an empty line", "egy\r\n\r\nhárom\r\n", {"egy", "", "három"}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig("");
        ArticlePages pages(rig.work_buffer, rig.screen);
        put_article(rig.work_buffer, c.text);
        pages.paginate_article();
        // No page is chosen here, as pagination has already made page 0 current.
        pages.draw_article_page();
        expect_page_shows(rig, c.lines);
    }
}

TEST(ArticlePages, AWholeBufferOfLineEndsWithoutAMarkerKeepsEveryPage) {
    MenuRig rig("");
    ArticlePages pages(rig.work_buffer, rig.screen);
    // Fills the buffer to its last byte, so there is no 0FFh and only the buffer's size can stop
    // the scan.
    std::fill(rig.work_buffer.begin() + work_data, rig.work_buffer.end(), 0x0D);
    pages.paginate_article();
    // 65,000 one-byte lines: 3,250 pages of 20 and the empty one behind them.
    ASSERT_EQ(pages.last_page(), 3'250);
    EXPECT_EQ(pages.page_table()[3'249], work_data + 3'249 * 20 + 1);
    // The last CR is the buffer's last byte, and two past it is one beyond the end. Drawing that
    // page must therefore put nothing on the screen.
    EXPECT_EQ(pages.page_table()[3'250], rig.work_buffer.size() + 1);
    pages.set_current_page(3'250);
    pages.draw_article_page();
    // This page starts at 64,987 and the buffer ends at 65,006, which leaves nineteen CRs.
    pages.set_current_page(3'249);
    pages.draw_article_page();
    // Each CR but the last is skipped as the LF of the one before: ten empty lines drawn.
    expect_page_shows(rig, {});
}

} // namespace
} // namespace zq::test
