#include "menu/picture_viewer.h"

#include "platform/vga.h"

#include <array>
#include <span>

namespace zq {

namespace {
constexpr std::uint8_t cleared_banks = 5;
constexpr std::size_t dac_bytes = 768;
} // namespace

PictureViewer::PictureViewer(Pc& pc, Screen& screen, Pointer& pointer, WorkBuffer& work_buffer,
                             ContentArchive& archive, PointerInput& input, XmsStore& background,
                             MenuScreen& menu)
    : pc_(pc), screen_(screen), pointer_(pointer), archive_(archive), input_(input),
      background_(background), menu_(menu), decoder_(pc, screen, work_buffer) {}

void PictureViewer::clear_display_memory() {
    static constexpr std::array<std::uint8_t, 4096> black{};
    for (std::uint8_t bank = 0; bank < cleared_banks; ++bank) {
        screen_.select_bank(bank);
        for (std::uint32_t offset = 0; offset < Vga::window_size; offset += black.size())
            pc_.vga().write_window(static_cast<std::uint16_t>(offset), black);
    }
}

void PictureViewer::picture_write(std::uint8_t* buffer, std::uint16_t length) {
    decoder_.picture_write(std::span<const std::uint8_t>(buffer, length));
}

void PictureViewer::decode_stream(const StreamItem& item) {
    auto write = [this](std::uint8_t* buffer, std::uint16_t* count) {
        picture_write(buffer, *count);
    };
    archive_.open_archive_at(item.offset);
    archive_.explode_stream(item, write);
    archive_.close_archive();
}

void PictureViewer::read_back_dac() {
    pc_.out(dac_read_index_port, 0);
    for (std::size_t i = 0; i < dac_bytes; ++i)
        screen_.working_palette()[i] = pc_.in(dac_data_port);
}

void PictureViewer::show_picture(const StreamItem& item) {
    // The menu is taken to be on screen; at start-up the fade shows nothing.
    screen_.use_menu_palette();
    screen_.fade_out();
    screen_.screen_off();

    decoder_.reset();
    clear_display_memory();
    decode_stream(item);

    decoder_.load_palette();
    if (decoder_.state().clear_below != 0) decoder_.clear_rows_below();
    screen_.screen_on();
    pointer_.state().pointer_saved_stale = 1; // what it saved belongs to the menu screen

    input_.wait_action(); // only for its waiting: any press of one button

    // The fade starts from the colours shown, so the picture's palette need not be kept.
    read_back_dac();
    screen_.fade_out();
    screen_.set_graphics_mode(); // also after a 320×200 picture
    screen_.screen_off();

    input_.init_mouse();
    background_.redraw_background();
    menu_.draw_header_and_titles();
    input_.reset_buttons();
    screen_.use_menu_palette();
    screen_.screen_on();
    screen_.fade_in();
}

} // namespace zq
