#pragma once
// The software player's whole memory image in "$$$$ZQ49.TMP": saved once, right after its set-up,
// and read back before every load, so that each load starts from the freshly configured kit.
#include "platform/dos.h"
#include "platform/goldplay.h"

namespace zq {

class PlayerSnapshot {
  public:
    PlayerSnapshot(Dos& dos, GoldPlay& goldplay) : dos_(dos), goldplay_(goldplay) {}

    // A file that cannot be created is a fatal error; the count written is not looked at.
    void save_player_snapshot();
    // A file that cannot be opened is a fatal error; a short read goes unnoticed. Only while
    // the kit is stopped: the image holds everything of it.
    void restore_player_snapshot();

  private:
    Dos& dos_;
    GoldPlay& goldplay_;
};

} // namespace zq
