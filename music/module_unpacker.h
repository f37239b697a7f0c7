#pragma once
// The start-up step after the questions: the two module files (with music, if the user agrees),
// the background into extended memory, and last the intro picture into the work buffer.
#include "archive/content_archive.h"
#include "archive/issue_data.h"
#include "music/sound_device.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video_bios.h"
#include "xms/xms_store.h"

namespace zq {

class ModuleUnpacker {
  public:
    ModuleUnpacker(VideoBios& bios, Dos& dos, Keyboard& keyboard, ContentArchive& archive,
                   XmsStore& background, const IssueData& issue, const SoundDevice& device);

    void unpack_modules();

  private:
    // The question and its one key: anything but "n" or "N" means yes.
    bool user_wants_modules();

    VideoBios& bios_;
    Dos& dos_;
    Keyboard& keyboard_;
    ContentArchive& archive_;
    XmsStore& background_;
    const IssueData& issue_;
    const SoundDevice& device_;
};

} // namespace zq
