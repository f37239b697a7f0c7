#include "frame/item_file_name.h"
#include "frame/reader.h"

#include <array>

namespace zq {

namespace {
struct LoopResponse {
    ActionCode action;
    void (Reader::*respond)();
};

// The file name of a file row, or a fatal error that names the row first.
std::string refused_unless_plain(const StreamItem& item, const ItemFileName& item_file_name) {
    try {
        return plain_item_file_name(item_file_name);
    } catch (const FatalError& error) {
        throw FatalError{item.name() + " is refused: " + error.reason};
    }
}
} // namespace

void Reader::run_menu_loop() {
    for (;;) dispatch(input_.wait_action());
}

void Reader::dispatch(Action action) {
    // Back, Nothing and any other value do nothing on the menu screen.
    static constexpr std::array<LoopResponse, 5> responses = {{
        {ActionCode::Previous, &Reader::previous_page},
        {ActionCode::Next, &Reader::next_page},
        {ActionCode::MusicMenu, &Reader::open_music_menu},
        {ActionCode::SaveMode, &Reader::enter_save_mode},
        {ActionCode::Quit, &Reader::quit_program},
    }};
    if (action.is(ActionCode::Select)) {
        open_menu_row(action.row());
        return;
    }
    for (const LoopResponse& r : responses)
        if (action.is(r.action)) (this->*r.respond)();
}

// The page on show stays: nothing is redrawn afterwards.
void Reader::enter_save_mode() {
    save_mode_.run_save_mode();
}

// A right click goes to the first page; on the first page nothing happens with either button.
void Reader::previous_page() {
    const std::uint16_t page = menu_.menu_page();
    if (page == 0) return;
    menu_.set_menu_page(
        input_.last_button() == right_button ? 0 : static_cast<std::uint16_t>(page - 1));
    menu_.draw_menu_page();
}

void Reader::next_page() {
    constexpr std::uint16_t last_page = menu_page_count - 1;
    const std::uint16_t page = menu_.menu_page();
    if (page >= last_page) return;
    menu_.set_menu_page(
        input_.last_button() == right_button ? last_page : static_cast<std::uint16_t>(page + 1));
    menu_.draw_menu_page();
}

void Reader::open_music_menu() {
    music_menu_.music_menu();
    menu_.draw_menu_page();
}

void Reader::take_saved_pointer() {
    saved_pointer_ = {pointer_.state().pointer_x, pointer_.state().pointer_y};
}

// The driver was reset meanwhile, which moved its pointer to the default place.
void Reader::put_back_saved_pointer() {
    pc_.mouse().set_position(static_cast<std::uint16_t>(2 * saved_pointer_.x),
                             static_cast<std::uint16_t>(2 * saved_pointer_.y));
}

void Reader::open_menu_row(std::uint8_t row) {
    const std::size_t index = menu_index(menu_.menu_page(), row);
    const MenuEntry& entry = issue_.menu[index];
    switch (entry.item_kind()) {
    case ItemKind::Label:
        return;
    case ItemKind::Text:
        archive_.extract_to_work_buffer(row_stream(issue_, index));
        screen_.set_current_bank(stale_bank);
        article_reader_.read_article();
        screen_.set_current_bank(stale_bank);
        return;
    case ItemKind::Picture:
        take_saved_pointer();
        viewer_.show_picture(row_stream(issue_, index));
        put_back_saved_pointer();
        screen_.set_current_bank(stale_bank);
        return;
    case ItemKind::File:
        write_item_file(index);
        return;
    }
}

void Reader::write_item_file(std::size_t index) {
    const MenuEntry& entry = issue_.menu[index];
    std::copy_n(entry.title.begin(), item_file_name_.size() - 1, item_file_name_.begin());
    item_file_name_.back() = 0;
    item_command_line_[0] = static_cast<std::uint8_t>(menu_title_length);
    std::copy(entry.title.begin(), entry.title.end(), item_command_line_.begin() + 1);
    item_command_line_.back() = '\r';
    take_saved_pointer();

    // Differs from the original: the name given to the file system drops the title's trailing
    // spaces, and a title that makes no plain file name is refused before anything is written.
    const StreamItem item = row_stream(issue_, index);
    archive_.extract_to_file(item, refused_unless_plain(item, item_file_name_));

    screen_.set_graphics_mode();
    input_.init_mouse();
    menu_.draw_menu_page();
    put_back_saved_pointer();
    screen_.set_current_bank(stale_bank);
}

} // namespace zq
