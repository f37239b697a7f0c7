#pragma once
// The software player's whole memory image in "$$$$ZQ49.TMP": saved once, right after its set-up,
// and read back before every load, so that each load starts from the freshly configured kit.
#include "platform/dos.h"
#include "platform/goldplay.h"

namespace zq {

class PlayerSnapshot {
  public:
    PlayerSnapshot(Dos& dos, GoldPlay& goldplay) : dos_(dos), goldplay_(goldplay) {}

    // Written whole under a fresh name, then named: a file that cannot be created or written
    // whole is a fatal error, and the earlier state file stays as it was.
    void save_player_snapshot();
    // A file that cannot be opened is a fatal error; a short read goes unnoticed. Only while
    // the kit is stopped: the image holds everything of it.
    void restore_player_snapshot();

  private:
    Dos& dos_;
    GoldPlay& goldplay_;
};

} // namespace zq
