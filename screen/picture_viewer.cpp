/*
 * Shows one picture from the archive at the end of the program file, then rebuilds the menu
 * screen. show_picture runs the whole sequence: it blanks the display, opens the stream and lets
 * the decompressor pull bytes through picture_read and push chunks through picture_write into the
 * decoder. The open file's handle and the decoder's state carry the progress between those
 * callbacks, so both must be set up before decoding starts. After the button press the picture is
 * faded out and the menu is redrawn behind a blanked screen.
 */
#include "screen/picture_viewer.h"

#include "archive/program_file.h"
#include "platform/fatal_error.h"
#include "platform/vga.h"

#include <array>
#include <span>
#include <string>

namespace zq {

namespace {
constexpr std::uint8_t read_only = 0;
constexpr std::uint8_t from_end = 2;
constexpr std::uint8_t from_current = 1;
// Five banks are 327,680 bytes, enough for the 307,200 pixels of a 640×480 screen.
constexpr std::uint8_t cleared_banks = 5;
constexpr std::size_t dac_bytes = 768;
} // namespace

PictureViewer::PictureViewer(Pc& pc, Screen& screen, Pointer& pointer, WorkBuffer& work_buffer,
                             platform::ExplodeWorkArea& explode_work_area, const IssueData& issue,
                             ViewerServices& services)
    : pc_(pc), screen_(screen), pointer_(pointer), explode_work_area_(explode_work_area),
      issue_(issue), services_(services), decoder_(pc, screen, work_buffer) {}

void PictureViewer::clear_display_memory() {
    static constexpr std::array<std::uint8_t, 4096> black{};
    for (std::uint8_t bank = 0; bank < cleared_banks; ++bank) {
        screen_.select_bank(bank);
        // The counter is 32 bits wide so that it can reach 65,536 and end the loop; 16 bits would
        // wrap to 0 before that.
        for (std::uint32_t offset = 0; offset < Vga::window_size; offset += black.size())
            pc_.vga().write_window(static_cast<std::uint16_t>(offset), black);
    }
}

// The archive is found from the file's end, so the size of what precedes it need not be known.
// With an archive of 1,000 bytes and a stream at 200, the seeks go back 1,000 and then forward
// 200.
void PictureViewer::open_stream(std::uint32_t archive_offset) {
    Dos& dos = pc_.dos();
    const DosResult opened = dos.open_file(program_file_name, read_only);
    if (!opened.ok())
        throw FatalError{"cannot open " + std::string(program_file_name) +
                         " in the current directory: " + dos_error_text(opened.error())};
    file_handle_ = static_cast<std::uint16_t>(opened.value);
    dos.seek_file(file_handle_, from_end, issue_.archive_offset_from_end);
    dos.seek_file(file_handle_, from_current, static_cast<std::int32_t>(archive_offset));
}

// A failed read looks like the end of the input to the decompressor, so it can show up only
// through the result of explode.
std::uint16_t PictureViewer::picture_read(std::uint8_t* buffer, std::uint16_t size) {
    const DosResult read = pc_.dos().read_file(file_handle_, std::span(buffer, size));
    return read.ok() ? static_cast<std::uint16_t>(read.value) : 0;
}

void PictureViewer::picture_write(std::uint8_t* buffer, std::uint16_t length) {
    decoder_.picture_write(std::span<const std::uint8_t>(buffer, length));
}

void PictureViewer::decode_stream(std::uint32_t archive_offset) {
    auto read = [this](std::uint8_t* buffer, std::uint16_t* count) {
        return picture_read(buffer, *count);
    };
    auto write = [this](std::uint8_t* buffer, std::uint16_t* count) {
        picture_write(buffer, *count);
    };
    const std::uint16_t result = platform::explode(read, write, explode_work_area_);
    if (result != 0)
        throw FatalError{"the picture at archive offset " + std::to_string(archive_offset) +
                         " in " + std::string(program_file_name) + " cannot be decompressed: " +
                         std::string(dcl::describe(static_cast<dcl::ExplodeError>(result)))};
    pc_.dos().close_file(file_handle_);
}

// load_palette writes to the DAC without touching working_palette, which still holds the menu
// colours. Without this copy fade_out would start from those and the picture would jump to wrong
// colours. The DAC's six-bit levels fit the fade's 64 steps.
void PictureViewer::read_back_dac() {
    pc_.out(dac_read_index_port, 0);
    for (std::size_t i = 0; i < dac_bytes; ++i)
        screen_.working_palette()[i] = pc_.in(dac_data_port);
}

void PictureViewer::show_picture(std::uint32_t archive_offset) {
    // The menu is taken to be on screen; at start-up the fade shows nothing.
    screen_.use_menu_palette();
    screen_.fade_out();
    screen_.screen_off();

    // Makes the next chunk count as the one with the header and sends the pixels to bank 0, offset
    // 0 again.
    decoder_.reset();
    clear_display_memory();
    open_stream(archive_offset);
    decode_stream(archive_offset);

    // Has to follow the decoding: the palette is at the file's end, and a mode set made for the
    // header would replace colours loaded earlier.
    decoder_.load_palette();
    if (decoder_.state().clear_below != 0) decoder_.clear_rows_below();
    screen_.screen_on();
    pointer_.state().pointer_saved_stale = 1; // what it saved belongs to the menu screen

    services_.wait_for_press();

    // The fade starts from the colours shown, so the picture's palette need not be kept.
    read_back_dac();
    screen_.fade_out();
    screen_.set_graphics_mode(); // also after a 320×200 picture
    // Setting the mode shows the display again, so it is blanked once more before the menu is
    // drawn.
    screen_.screen_off();

    services_.init_mouse();
    services_.redraw_background();
    services_.draw_menu_header_and_titles();
    services_.reset_buttons();
    screen_.use_menu_palette();
    screen_.screen_on();
    screen_.fade_in();
}

} // namespace zq
