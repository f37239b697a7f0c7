#include "menu/save_mode.h"

#include "data/pointer_images.h"

#include <string_view>

namespace zq {

namespace {
constexpr SaveName text_name_start = {"ZQ49TEXT.000"};
constexpr SaveName picture_name_start = {"ZQ49G000.PCX"};
// Where the hundreds digit of the item's number goes; tens and units follow it.
constexpr std::size_t text_digits = 9;
constexpr std::size_t picture_digits = 5;
constexpr int settle_frames = 23;

// The item's number p × 36 + r as three decimal digits with leading zeros.
void write_number(SaveName& name, std::size_t first_digit, std::size_t number) {
    name[first_digit + 2] = static_cast<char>('0' + number % 10);
    name[first_digit + 1] = static_cast<char>('0' + number / 10 % 10);
    name[first_digit] = static_cast<char>('0' + number / 100 % 10);
}
} // namespace

SaveMode::SaveMode(Pc& pc, Screen& screen, Pointer& pointer, PointerInput& input, MenuScreen& menu,
                   const IssueData& issue, ContentArchive& archive)
    : pc_(pc), screen_(screen), pointer_(pointer), input_(input), menu_(menu), issue_(issue),
      archive_(archive), text_name_(text_name_start), picture_name_(picture_name_start) {}

void SaveMode::run_save_mode() {
    wear(save_mode_pointer);
    for (;;) {
        const Action action = input_.wait_action();
        if (action.is(ActionCode::Select))
            save(action.row());
        else if (action.is(ActionCode::SaveMode))
            break;
        else if (action.is(ActionCode::Previous))
            turn_page(-1);
        else if (action.is(ActionCode::Next))
            turn_page(+1);
        // Back, the music button, Quit and Nothing do nothing here.
    }
    wear(normal_pointer);
}

// The driver is put one pixel left of the pointer, so the update sees a movement and draws the
// new image there at once.
void SaveMode::wear(const PointerImage& image) {
    PointerState& state = pointer_.state();
    state.pointer_image = &image;
    pc_.mouse().set_position(static_cast<std::uint16_t>(2 * state.pointer_x - 1),
                             static_cast<std::uint16_t>(2 * state.pointer_y));
    pointer_.update_pointer();
    settle_pause();
}

void SaveMode::settle_pause() {
    for (int frame = 0; frame < settle_frames; ++frame) screen_.wait_vertical_retrace();
}

// Kept from the original: unlike the menu, a right click turns one page too.
void SaveMode::turn_page(int step) {
    const std::uint16_t page = menu_.menu_page();
    if (step < 0 && page == 0) return;
    if (step > 0 && page >= menu_page_count - 1) return;
    menu_.set_menu_page(static_cast<std::uint16_t>(page + step));
    menu_.draw_menu_page();
}

void SaveMode::save(std::uint8_t row) {
    save_row_ = row;
    const std::size_t number = menu_index(menu_.menu_page(), save_row_);
    const MenuEntry& entry = issue_.menu[number];
    switch (entry.item_kind()) {
    case ItemKind::Text:
        write_number(text_name_, text_digits, number);
        archive_.extract_to_file(row_stream(issue_, number), std::string_view(text_name_.data()));
        break;
    case ItemKind::Picture:
        write_number(picture_name_, picture_digits, number);
        archive_.extract_to_file(row_stream(issue_, number),
                                 std::string_view(picture_name_.data()));
        break;
    case ItemKind::Label:
    case ItemKind::File:
        break;
    }
}

} // namespace zq
