#pragma once
// The text reader: the article in the work buffer shown page by page over the background
// picture, turned with the button bar until the user goes back to the menu or quits.
#include "menu/article_pages.h"
#include "menu/menu_screen.h"
#include "menu/pointer_input.h"
#include "menu/quit_path.h"
#include "screen/screen.h"
#include "xms/xms_store.h"

namespace zq {

class ArticleReader {
  public:
    ArticleReader(Screen& screen, XmsStore& background, PointerInput& input, MenuScreen& menu,
                  WorkBuffer& work_buffer, QuitPath& quit);

    // Paginates, shows page 0 and turns pages; returns once the menu has been drawn again.
    void read_article();
    // The menu screen's redraw without its header and titles: the picture fades in empty.
    void draw_reader_background();

    ArticlePages& pages() { return pages_; }

  private:
    // Carries out one action; false when the reader is done.
    bool respond(Action action);
    void show_page(std::uint16_t page);

    Screen& screen_;
    XmsStore& background_;
    PointerInput& input_;
    MenuScreen& menu_;
    QuitPath& quit_;
    ArticlePages pages_;
};

} // namespace zq
