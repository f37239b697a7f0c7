// The menu screen as drawn: the picture, the header with its page digit, the titles of a page.
#include "menu_rig.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::test {
namespace {

// Shorter text is padded with spaces and longer text is cut, so the result has no terminating 0.
std::array<std::uint8_t, menu_title_length> title(std::string_view text) {
    std::array<std::uint8_t, menu_title_length> t;
    t.fill(' ');
    for (std::size_t i = 0; i < text.size() && i < t.size(); ++i)
        t[i] = static_cast<std::uint8_t>(text[i]);
    return t;
}

// Pages 0, 1, 3 and 4 full of titles that use all 31 cells; page 2 blank; one title on page 1
// with a 0 inside it.
MenuTable make_table() {
    MenuTable table{};
    for (std::size_t page = 0; page < menu_pages; ++page) {
        for (std::size_t row = 0; row < menu_rows_per_page; ++row) {
            auto t = title("");
            if (page != 2) {
                t = title("Page " + std::to_string(page) + " row " + std::to_string(row));
                // The mark sits in the last of the 31 cells, which shows that a title is drawn to
                // its full width: from column 4 it lands in column 34.
                t.back() = '#';
            }
            table[menu_index(page, row)] = make_menu_entry(t, 1, 0, 0);
        }
    }
    table[menu_index(1, 5)].title = title("ABCD");
    // The 0 stands right after "ABCD". The Z two cells further on would appear in column 10 if
    // drawing did not stop at the 0.
    table[menu_index(1, 5)].title[4] = 0;
    table[menu_index(1, 5)].title[6] = 'Z';
    return table;
}

// The span only points into the string, which must live as long as the span is used; a temporary
// lasts to the end of the call it is passed to.
std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(MenuScreen, DrawsTheHeaderWithItsPageAndTheThirtySixTitlesOfEachPage) {
    MenuRig rig("");
    const MenuTable table = make_table();
    MenuScreen menu(rig.screen, rig.background, rig.input, table);
    for (std::uint16_t page = 0; page < menu_pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        menu.set_menu_page(page);
        menu.draw_menu_page();

        // Each page starts from the bare picture, so anything left from the page before counts as
        // a difference.
        ExpectedScreen expected(rig.background_pixels);
        const std::string header =
            "ZYNOQUARTEL #49                     page " + std::to_string(page + 1) + "/5";
        // The header fills columns 32-75. Its page digit is character 41, the position that is
        // checked again below.
        ASSERT_EQ(header.size(), 44u);
        expected.text(32, 5, bytes(header), 255);
        // Eighteen rows per column: entry i of the page is on the left, entry 18 + i beside it on
        // the right.
        for (int i = 0; i < 18; ++i) {
            expected.text(4, 7 + i, table[menu_index(page, i)].title, 254);
            expected.text(44, 7 + i, table[menu_index(page, 18 + i)].title, 254);
        }
        EXPECT_EQ(expected.differences(rig), "");
        EXPECT_EQ(menu.menu_header()[41], '1' + page);
        // Shown again, in the menu's colours.
        EXPECT_TRUE(rig.pc.vga().refresh_on());
        EXPECT_TRUE(std::equal(rig.issue.menu_palette.begin(), rig.issue.menu_palette.end(),
                               rig.pc.vga().dac().begin()));
    }
}

TEST(MenuScreen, ATitleEndsAtAZeroInsideIt) {
    MenuRig rig("");
    const MenuTable table = make_table();
    MenuScreen menu(rig.screen, rig.background, rig.input, table);
    menu.set_menu_page(1);
    menu.draw_menu_page();
    // Row 5 of the left column is cell row 12: "ABCD", then the picture.
    EXPECT_TRUE(rig.cell_shows(7, 12, 'D', 254));
    // Columns 8-34 are the rest of the title, and column 35 is the first cell past it.
    for (int column = 8; column < 36; ++column)
        EXPECT_TRUE(rig.cell_is_background(column, 12)) << column;
}

TEST(MenuScreen, ALongerTitleIsGoneWhenAnotherPageIsDrawn) {
    MenuRig rig("");
    const MenuTable table = make_table();
    MenuScreen menu(rig.screen, rig.background, rig.input, table);
    menu.set_menu_page(0);
    menu.draw_menu_page();
    // Without this the test would also pass if page 0 had never been drawn.
    ASSERT_TRUE(rig.cell_shows(34, 7, '#', 254));
    menu.set_menu_page(2);
    menu.draw_menu_page();
    // Page 2 has only spaces, so the first and last cells of both title columns must show the
    // picture in all 18 rows.
    for (int row = 7; row < 25; ++row)
        for (int column : {4, 34, 44, 74})
            EXPECT_TRUE(rig.cell_is_background(column, row)) << column << ", " << row;
}

TEST(MenuScreen, ShowsTheIssuesOwnTitles) {
    MenuRig rig("");
    // No page is set first: a new menu starts on page 0, shown as 1/5.
    rig.menu.draw_menu_page();
    ExpectedScreen expected(rig.background_pixels);
    expected.text(32, 5, bytes("ZYNOQUARTEL #49                     page 1/5"), 255);
    for (int i = 0; i < 18; ++i) {
        expected.text(4, 7 + i, rig.issue.menu[i].title, 254);
        expected.text(44, 7 + i, rig.issue.menu[18 + i].title, 254);
    }
    EXPECT_EQ(expected.differences(rig), "");
}

} // namespace
} // namespace zq::test
