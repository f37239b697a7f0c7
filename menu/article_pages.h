#pragma once
// An article in the work buffer cut into pages of 20 lines, and the drawing of one page at cell
// column 4, rows 5 to 24. Lines end with CR LF; the text ends at 0FFh (or, for drawing, at 1Ah).
#include "common/work_buffer.h"
#include "screen/screen.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zq {

inline constexpr std::size_t lines_per_page = 20;
// Only CRs count as lines, and a CR is one byte: the work buffer's data area can hold at most
// this many page breaks, and the table has room for every page that follows from them.
inline constexpr std::size_t max_page_breaks = (WorkBuffer{}.size() - work_data) / lines_per_page;
// Entry k: the work buffer offset where page k begins; entries not in use are 0.
// Differs from the original: room for every page a text in the work buffer can have.
using PageTable = std::array<std::uint16_t, max_page_breaks + 1>;

class ArticlePages {
  public:
    ArticlePages(WorkBuffer& work_buffer, Screen& screen);

    // Fills the page table and last_page from the text; current_page := 0.
    void paginate_article();
    // Draws the lines of current_page, ending each one with a 0 in place of its CR, so the same
    // page can be drawn again later.
    void draw_article_page();

    std::uint16_t current_page() const { return current_page_; }
    // 0 to last_page.
    void set_current_page(std::uint16_t page) { current_page_ = page; }
    std::uint16_t last_page() const { return last_page_; }
    const PageTable& page_table() const { return page_table_; }

  private:
    WorkBuffer& work_buffer_;
    Screen& screen_;
    PageTable page_table_{};
    std::uint16_t current_page_ = 0;
    std::uint16_t last_page_ = 0;
};

} // namespace zq
