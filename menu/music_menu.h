#pragma once
// The music button's screen: a box over the bare background in which the main song is switched
// off or started again from its beginning. Only the left part of its two lines answers.
#include "archive/issue_data.h"
#include "menu/article_reader.h"
#include "menu/pointer_input.h"
#include "music/playback.h"
#include "screen/screen.h"

#include <cstdint>

namespace zq {

class MusicMenu {
  public:
    MusicMenu(Screen& screen, PointerInput& input, ArticleReader& reader, Playback& playback,
              const SongLine& song_line);

    // Returns when the music button is pressed again; the caller redraws the menu page.
    void music_menu();

    // 1 while the main song is taken to be playing; the start-up sequence has started it.
    std::uint16_t main_song_on() const { return main_song_on_; }

  private:
    void draw_box();

    Screen& screen_;
    PointerInput& input_;
    ArticleReader& reader_;
    Playback& playback_;
    const SongLine& song_line_;
    std::uint16_t main_song_on_ = 1;
};

} // namespace zq
