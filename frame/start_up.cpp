#include "archive/file_names.h"
#include "common/coded_bytes.h"
#include "common/fatal_error.h"
#include "frame/frame_messages.h"
#include "frame/reader.h"

namespace zq {

namespace {
// The block ends 102,400 bytes above the paragraph below the sound kit's code: the load image,
// the stack and a little more stay, everything above goes back to DOS for the kit's modules.
constexpr std::uint16_t program_block_paragraphs = 11'601;
constexpr std::uint16_t block_size_field = 3;
constexpr std::uint8_t vga_answer = 0x1A;
constexpr std::uint8_t exit_no_vga = 1;
} // namespace

void Reader::start_reader() {
    try {
        shrink_program_block();
        save_arena_header();
        questions_.ask_for_music();
        unpacker_.unpack_modules();
        check_vga();
        screen_.choose_display_card(xms_);
        intro_.play_intro();
        screen_.set_graphics_mode();
        input_.init_mouse();
        if (sound_device_.music_wanted()) playback_.play_module(main_module_name);
        show_title_picture();
        run_menu_loop();
    } catch (const FatalError& error) {
        end_with_fatal_error(error);
    }
}

void Reader::shrink_program_block() {
    pc_.dos().resize_memory(pc_.dos().psp_segment(), program_block_paragraphs);
}

// The control block that DOS put behind the shrunk block, as it stands now: one free block over
// the memory above the program.
void Reader::save_arena_header() {
    Dos& dos = pc_.dos();
    const auto own_block = static_cast<std::uint16_t>(dos.psp_segment() - 1);
    const auto size =
        static_cast<std::uint16_t>(dos.read_memory(own_block, block_size_field) |
                                   dos.read_memory(own_block, block_size_field + 1) << 8);
    arena_.next_block_segment = static_cast<std::uint16_t>(dos.psp_segment() + size);
    dos.read_memory(arena_.next_block_segment, 0, arena_.saved_arena_header);
}

void Reader::check_vga() {
    // The display combination codes in BX are not looked at: the function's presence is enough.
    if (pc_.video_bios().display_combination().al == vga_answer) return;
    xms_.xms_free();
    pc_.dos().write_string(coded_bytes(frame_messages::no_vga));
    pc_.dos().terminate(exit_no_vga);
}

void Reader::show_title_picture() {
    viewer_.show_picture(blob_stream(issue_, title_picture_blob));
}

} // namespace zq
