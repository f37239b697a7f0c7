#include "common/fatal_error.h"
#include "frame/reader.h"

#include <string>

namespace zq {

namespace {
constexpr std::uint8_t text_mode = 0x03;
constexpr std::uint8_t exit_quit = 0;
// Deliberately apart from the user's own endings (0) and the start-up checks (1).
constexpr std::uint8_t exit_fatal_error = 2;
constexpr std::string_view reason_prefix = "ZQ#49.EXE: ";
} // namespace

// Nothing here looks at a result: the way out always reaches its end.
void Reader::leave_graphics() {
    pc_.mouse().hide_cursor();
    screen_.use_menu_palette();
    screen_.fade_out(); // from the menu's colours, whatever the screen shows
    playback_.stop_music();
    if (xms_.block_held()) xms_.xms_free();
    pc_.video_bios().set_mode(text_mode);
}

void Reader::quit_program() {
    leave_graphics();
    pc_.dos().terminate(exit_quit);
}

// Differs from the original: a fatal error prints its reason and ends with code 2.
void Reader::end_with_fatal_error(const FatalError& error) {
    try {
        leave_graphics();
    } catch (const FatalError&) {
        // The first reason is the one to tell; the way out goes on.
    }
    pc_.dos().write_error_line(std::string(reason_prefix) + error.reason);
    pc_.dos().terminate(exit_fatal_error);
}

} // namespace zq
