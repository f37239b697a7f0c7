#include "menu/article_pages.h"

namespace zq {

namespace {
constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint8_t end_marker = 0xFF;
constexpr std::uint8_t end_of_file = 0x1A;
constexpr std::uint8_t line_end = 0x00;
constexpr std::size_t line_end_length = 2; // CR (or the 0 over it) and LF
constexpr std::uint16_t text_column = 4;
constexpr std::uint8_t first_text_row = 5;
constexpr std::uint8_t text_colour = 255;
} // namespace

ArticlePages::ArticlePages(WorkBuffer& work_buffer, Screen& screen)
    : work_buffer_(work_buffer), screen_(screen) {}

void ArticlePages::paginate_article() {
    page_table_.fill(0);
    page_table_[0] = work_data;
    std::uint16_t breaks = 0;
    std::size_t lines = 0;
    // The scan stays inside the buffer; its end, if no marker comes first, ends the text too.
    std::size_t offset = work_data;
    for (; offset < work_buffer_.size(); ++offset) {
        const std::uint8_t byte = work_buffer_[offset];
        if (byte == carriage_return) ++lines;
        // Kept from the original: an article ends at its first FFh.
        if (byte == end_marker) break;
        if (lines == lines_per_page) {
            // A page starts behind the CR and its LF as soon as 20 lines are complete.
            page_table_[++breaks] = static_cast<std::uint16_t>(offset + line_end_length);
            lines = 0;
        }
    }
    last_page_ = breaks;
    current_page_ = 0;
}

void ArticlePages::draw_article_page() {
    std::size_t p = page_table_[current_page_];
    std::uint8_t text_row = first_text_row;
    for (std::size_t line = 0; line < lines_per_page; ++line) {
        std::size_t end = p;
        while (end < work_buffer_.size() && work_buffer_[end] != carriage_return &&
               work_buffer_[end] != line_end && work_buffer_[end] != end_marker &&
               work_buffer_[end] != end_of_file)
            ++end;
        // The text's end: what follows the last line end is not drawn.
        if (end >= work_buffer_.size() || work_buffer_[end] == end_marker ||
            work_buffer_[end] == end_of_file)
            return;
        work_buffer_[end] = line_end;
        screen_.draw_string(std::span(work_buffer_).subspan(p, end - p), text_column, text_row,
                            text_colour);
        ++text_row;
        p = end + line_end_length;
    }
}

} // namespace zq
