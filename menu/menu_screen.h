#pragma once
// The reader's home screen: the background picture with the header line that names the issue
// and the page, and the 36 titles of one menu page in two columns of 18.
#include "archive/issue_data.h"
#include "menu/pointer_input.h"
#include "screen/screen.h"
#include "xms/xms_store.h"

#include <array>
#include <cstdint>

namespace zq {

inline constexpr std::uint16_t menu_page_count = 5;

// 44 characters and the 0 that ends them; character 41 is the page digit.
using MenuHeader = std::array<std::uint8_t, 45>;

class MenuScreen {
  public:
    MenuScreen(Screen& screen, XmsStore& background, PointerInput& input, const MenuTable& menu);

    // The whole screen from scratch for menu_page, behind a fade to black.
    void draw_menu_page();
    // The header with menu_page's digit and its titles, over whatever the screen shows.
    void draw_header_and_titles();
    // The titles of menu_page over whatever the screen shows.
    void draw_menu_titles();

    std::uint16_t menu_page() const { return menu_page_; }
    void set_menu_page(std::uint16_t page) { menu_page_ = page; }
    const MenuHeader& menu_header() const { return menu_header_; }

  private:
    Screen& screen_;
    XmsStore& background_;
    PointerInput& input_;
    const MenuTable& menu_;
    std::uint16_t menu_page_ = 0;
    MenuHeader menu_header_;
};

} // namespace zq
