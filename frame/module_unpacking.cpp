/*
 * Prepares the data that later start-up steps use: module files on disk if music is wanted and not
 * declined, then the background store and the intro picture, which are loaded whatever the answer
 * was.
 */
#include "frame/module_unpacking.h"

#include "music/coded_bytes.h"
#include "music/music_files.h"
#include "music/startup_texts.h"
#include "music/yes_no.h"

namespace zq {

namespace {
constexpr std::uint8_t text_mode = 0x03;
} // namespace

// Keeps references only, so all five objects must outlive this one. The device is asked when
// unpack_modules runs, so a music choice made after construction still counts.
FrameModuleUnpacker::FrameModuleUnpacker(Pc& pc, ContentArchive& archive, XmsStore& background,
                                         const BlobTable& blobs, const SoundDevice& device)
    : pc_(pc), archive_(archive), background_(background), blobs_(blobs), device_(device) {}

void FrameModuleUnpacker::unpack_modules() {
    pc_.video_bios().set_mode(text_mode);
    if (device_.music_wanted()) {
        pc_.dos().write_string(coded_bytes(startup_texts::unpack_question));
        // Anything but "n" or "N" means yes.
        if (!is_no(pc_.keyboard().read_key().ascii)) {
            pc_.dos().write_string(coded_bytes(startup_texts::decompressing));
            archive_.extract_to_file(blobs_[intro_module_blob], intro_module_file);
            archive_.extract_to_file(blobs_[main_module_blob], main_module_file);
        }
    }
    background_.fill_background_store();
    // Last: the fill passes its data through the work buffer.
    archive_.extract_to_work_buffer(blobs_[intro_picture_blob]);
}

} // namespace zq
