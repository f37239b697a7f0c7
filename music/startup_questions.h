#pragma once
// The text-mode start-up screen: whether the user wants music, and on which device.
#include "music/player_snapshot.h"
#include "music/sound_device.h"
#include "platform/dos.h"
#include "platform/goldplay.h"
#include "platform/gus.h"
#include "platform/keyboard.h"
#include "platform/video_bios.h"

#include <cstdint>

namespace zq {

class StartupQuestions {
  public:
    StartupQuestions(VideoBios& bios, Dos& dos, Keyboard& keyboard, Gus& gus, GoldPlay& goldplay,
                     PlayerSnapshot& snapshot, SoundDevice& device);

    // The start-up screen and the music question; with music, the device and the snapshot.
    // After a no the screen is left as it stands, after a yes it is clear.
    void ask_for_music();
    // The GUS detection's message and question; a no runs the software player's set-up.
    void choose_sound_device();

  private:
    // Waits for "i", "I", "n" or "N", dropping every other key; true for yes.
    bool read_yes_no();

    VideoBios& bios_;
    Dos& dos_;
    Keyboard& keyboard_;
    Gus& gus_;
    GoldPlay& goldplay_;
    PlayerSnapshot& snapshot_;
    SoundDevice& device_;
};

} // namespace zq
