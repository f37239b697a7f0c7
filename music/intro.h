#pragma once
// The intro between the text-mode start-up and the reader: the intro picture in mode 13h, faded
// in from white while the intro song plays, held until the song's third order position or Esc,
// faded back to white before the song fades and stops.
#include "common/work_buffer.h"
#include "music/playback.h"
#include "music/sound_device.h"
#include "platform/goldplay.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace zq {

class Intro {
  public:
    // The picture (an uncompressed PIC) is in `work_buffer` from its data offset on.
    Intro(Pc& pc, Screen& screen, Playback& playback, GoldPlay& goldplay,
          const WorkBuffer& work_buffer, const SoundDevice& device);

    // Without music: nothing at all. Otherwise leaves mode 13h on show, every colour white.
    void play_intro();

  private:
    void show_intro_screen();
    void fade_in_from_white();
    void fade_out_to_white();
    // Busy until port 60h holds Esc's make code or the song has begun its third order entry.
    void wait_intro_end();
    void write_fade_levels();

    Pc& pc_;
    Screen& screen_;
    Playback& playback_;
    GoldPlay& goldplay_;
    const WorkBuffer& work_buffer_;
    const SoundDevice& device_;
};

} // namespace zq
