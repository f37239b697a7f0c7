#pragma once
// The start-up step after the questions, until the music's own unpacker is in: the two module
// files (with music, if the user agrees), the background into extended memory, and last the
// intro picture into the work buffer.
#include "archive/content_archive.h"
#include "archive/issue_data.h"
#include "music/sound_device.h"
#include "platform/pc.h"
#include "xms/xms_store.h"

namespace zq {

class FrameModuleUnpacker {
  public:
    FrameModuleUnpacker(Pc& pc, ContentArchive& archive, XmsStore& background,
                        const BlobTable& blobs, const SoundDevice& device);
    void unpack_modules();

  private:
    Pc& pc_;
    ContentArchive& archive_;
    XmsStore& background_;
    const BlobTable& blobs_;
    const SoundDevice& device_;
};

} // namespace zq
