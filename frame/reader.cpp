#include "frame/reader.h"

namespace zq {

Reader::Reader(Pc& pc, const IssueData& issue)
    : pc_(pc), issue_(issue), screen_(pc, issue.menu_palette), pointer_(pc, screen_),
      xms_(pc, screen_, pointer_, work_buffer_, issue),
      archive_(pc, issue, work_buffer_, explode_work_area_), input_(pc, screen_, pointer_),
      menu_(screen_, xms_, input_, issue.menu),
      article_reader_(screen_, xms_, input_, menu_, work_buffer_, *this),
      save_mode_(pc, screen_, pointer_, input_, menu_, issue.menu, archive_),
      viewer_(pc, screen_, pointer_, work_buffer_, explode_work_area_, issue, *this),
      snapshot_(pc.dos(), pc.goldplay()),
      playback_(sound_device_, pc.goldplay(), pc.gus(), snapshot_, screen_, pc.dos(), arena_),
      questions_(pc.video_bios(), pc.dos(), pc.keyboard(), pc.gus(), pc.goldplay(), snapshot_,
                 sound_device_),
      unpacker_(pc.video_bios(), pc.dos(), pc.keyboard(), archive_, xms_, issue.blobs,
                sound_device_),
      intro_(pc, screen_, playback_, pc.goldplay(), work_buffer_, sound_device_),
      music_menu_(screen_, input_, article_reader_, playback_, issue.song_line) {}

// The viewer waits in the one input routine, whatever it returns.
void Reader::wait_for_press() {
    input_.wait_action();
}

void Reader::redraw_background() {
    xms_.redraw_background();
}

void Reader::draw_menu_header_and_titles() {
    constexpr std::size_t page_digit = 41;
    constexpr std::uint16_t header_column = 32;
    constexpr std::uint16_t header_row = 5;
    constexpr std::uint8_t header_colour = 255;
    MenuHeader header = menu_.menu_header();
    header[page_digit] = static_cast<std::uint8_t>('1' + menu_.menu_page());
    screen_.draw_string(header, header_column, header_row, header_colour);
    menu_.draw_menu_titles();
}

void Reader::reset_buttons() {
    input_.reset_buttons();
}

} // namespace zq
