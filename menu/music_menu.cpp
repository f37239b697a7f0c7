#include "menu/music_menu.h"

#include "archive/file_names.h"
#include "common/coded_bytes.h"
#include "music/music_box.h"

#include <array>
#include <span>

namespace zq {

namespace {
// Rows counted from text row 7 in the left title column: text rows 11 and 12.
constexpr std::uint8_t music_off_row = 4;
constexpr std::uint8_t song_row = 5;
} // namespace

MusicMenu::MusicMenu(Screen& screen, PointerInput& input, ArticleReader& reader, Playback& playback,
                     const SongLine& song_line)
    : screen_(screen), input_(input), reader_(reader), playback_(playback), song_line_(song_line) {}

void MusicMenu::draw_box() {
    using namespace music_box;
    const std::array<std::span<const std::uint8_t>, line_count> lines = {
        coded_bytes(top),       coded_bytes(heading),  coded_bytes(blank),
        coded_bytes(title),     coded_bytes(blank),    coded_bytes(inner_top),
        coded_bytes(music_off), std::span(song_line_), coded_bytes(inner_bottom),
        coded_bytes(bottom)};
    for (std::size_t i = 0; i < line_count; ++i)
        screen_.draw_string(lines[i], column, static_cast<std::uint16_t>(first_row + i), colour);
}

void MusicMenu::music_menu() {
    reader_.draw_reader_background();
    // Drawn on the visible background, after the fade-in.
    draw_box();
    for (;;) {
        const Action action = input_.wait_action();
        if (action == Action::select(music_off_row)) {
            if (main_song_on_ == 1) {
                playback_.stop_music();
                main_song_on_ = 0;
            }
        } else if (action == Action::select(song_row)) {
            // Kept from the original: a held press restarts the song again and again.
            if (main_song_on_ == 1) playback_.stop_music();
            playback_.play_module(main_module_name);
            main_song_on_ = 1;
        } else if (action.is(ActionCode::MusicMenu)) {
            return;
        }
        // Kept from the original: Back and Quit do nothing here.
    }
}

} // namespace zq
