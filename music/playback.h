#pragma once
// Playing a module file on the chosen device, and stopping it: the software player is put back
// to its post-set-up state before each load, fades out over 63 retraces before each stop, and
// gives all of its module memory back to DOS afterwards.
#include "music/arena_header.h"
#include "music/player_snapshot.h"
#include "music/sound_device.h"
#include "platform/dos.h"
#include "platform/goldplay.h"
#include "platform/gus.h"
#include "screen/screen.h"

#include <string_view>

namespace zq {

class Playback {
  public:
    // `arena` is filled by the start-up shrink before the first stop can run.
    Playback(const SoundDevice& device, GoldPlay& goldplay, Gus& gus, PlayerSnapshot& snapshot,
             Screen& screen, Dos& dos, const ArenaHeaderCopy& arena);

    // A module that cannot be loaded (missing, or no module the kit can play) is a fatal error.
    void play_module(std::string_view file_name);
    // Runs whatever the player's state; with nothing playing it still fades, stops, releases
    // and repairs, none of which changes anything.
    void stop_music();

  private:
    [[noreturn]] void load_failure(std::string_view file_name);
    void repair_arena();

    const SoundDevice& device_;
    GoldPlay& goldplay_;
    Gus& gus_;
    PlayerSnapshot& snapshot_;
    Screen& screen_;
    Dos& dos_;
    const ArenaHeaderCopy& arena_;
};

} // namespace zq
