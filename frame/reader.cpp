/*
 * Wires the subsystems together in one initializer list, passing shared state such as the work
 * buffer and the sound device to those that need it.
 */
#include "frame/reader.h"

namespace zq {

// Members are built in the order the class declares them, whatever the order here, so screen_ must
// stay declared before pointer_, and both before xms_. When article_reader_ receives *this,
// playback_ isn't built yet, so quit_program must not be called from that constructor.
Reader::Reader(Pc& pc, const IssueData& issue)
    : pc_(pc), issue_(issue), screen_(pc, issue.menu_palette), pointer_(pc, screen_),
      xms_(pc, screen_, pointer_, work_buffer_, issue),
      archive_(pc, issue, work_buffer_, explode_work_area_), input_(pc, screen_, pointer_),
      menu_(screen_, xms_, input_, issue.menu),
      article_reader_(screen_, xms_, input_, menu_, work_buffer_, *this),
      save_mode_(pc, screen_, pointer_, input_, menu_, issue, archive_),
      viewer_(pc, screen_, pointer_, work_buffer_, archive_, input_, xms_, menu_),
      snapshot_(pc.dos(), pc.goldplay()),
      playback_(sound_device_, pc.goldplay(), pc.gus(), snapshot_, screen_, pc.dos(), arena_),
      questions_(pc.video_bios(), pc.dos(), pc.keyboard(), pc.gus(), pc.goldplay(), snapshot_,
                 sound_device_),
      unpacker_(pc.video_bios(), pc.dos(), pc.keyboard(), archive_, xms_, issue, sound_device_),
      intro_(pc, screen_, playback_, pc.goldplay(), work_buffer_, sound_device_),
      music_menu_(screen_, input_, article_reader_, playback_, issue.song_line) {}

} // namespace zq
