/*
 * Draws the menu page: background, header line, then 36 titles, with the buttons unlit before the
 * redraw ends. The page number is the only state that selects what is shown; set_menu_page merely
 * stores it, so a draw call must follow.
 */
#include "menu/menu_screen.h"

#include "data/codepage.h"

namespace zq {

namespace {
constexpr auto menu_header_text = font_text("ZYNOQUARTEL #49                     page 1/5");
static_assert(menu_header_text.size == 44);
static_assert(menu_header_text.bytes.size() == MenuHeader{}.size());

// Counted from 0: characters 36 to 39 are "page", 40 is a space.
constexpr std::size_t page_digit = 41;
constexpr std::uint16_t header_column = 32;
constexpr std::uint16_t header_row = 5;
constexpr std::uint8_t header_colour = 255;

constexpr std::uint16_t left_title_column = 4;
constexpr std::uint16_t right_title_column = 44;
constexpr std::uint16_t first_title_row = 7;
constexpr std::uint16_t titles_per_column = 18;
constexpr std::uint8_t title_colour = 254;
} // namespace

MenuScreen::MenuScreen(Screen& screen, XmsStore& background, PointerInput& input,
                       const MenuTable& menu)
    : screen_(screen), background_(background), input_(input), menu_(menu),
      menu_header_(menu_header_text.bytes) {}

void MenuScreen::draw_menu_page() {
    screen_.begin_redraw();
    background_.redraw_background();
    draw_header_and_titles();
    input_.reset_buttons();
    screen_.end_redraw();
}

void MenuScreen::draw_header_and_titles() {
    // Page 0 shows as 1 and page 4 as 5; one character is written, so the page must stay below 9.
    menu_header_[page_digit] = static_cast<std::uint8_t>('1' + menu_page_);
    screen_.draw_string(menu_header_, header_column, header_row, header_colour);
    draw_menu_titles();
}

void MenuScreen::draw_menu_titles() {
    // A title ends at the 0 behind its 31 characters, or at an earlier 0 inside it.
    std::size_t entry = menu_index(menu_page_, 0);
    // entry runs on from the left column into the right: on page 0 the left shows 0 to 17 and the
    // right 18 to 35, matching the row numbers menu_area_action reports.
    for (const std::uint16_t column : {left_title_column, right_title_column}) {
        for (std::uint16_t i = 0; i < titles_per_column; ++i, ++entry) {
            screen_.draw_string(menu_[entry].title, column,
                                static_cast<std::uint16_t>(first_title_row + i), title_colour);
        }
    }
}

} // namespace zq
