/*
 * Puts the issue's packed parts where the later steps read them. The text mode comes first, then
 * the two modules go to files, then the background goes to its store and the picture to the work
 * buffer. The blobs all come through `archive_` from `issue_`, and the picture must stay the last
 * of them.
 */
#include "music/module_unpacker.h"

#include "archive/file_names.h"
#include "common/coded_bytes.h"
#include "music/startup_texts.h"
#include "music/yes_no.h"

namespace zq {

namespace {
constexpr std::uint8_t text_mode = 0x03;
} // namespace

ModuleUnpacker::ModuleUnpacker(VideoBios& bios, Dos& dos, Keyboard& keyboard,
                               ContentArchive& archive, XmsStore& background,
                               const IssueData& issue, const SoundDevice& device)
    : bios_(bios), dos_(dos), keyboard_(keyboard), archive_(archive), background_(background),
      issue_(issue), device_(device) {}

bool ModuleUnpacker::user_wants_modules() {
    dos_.write_string(coded_bytes(startup_texts::unpack_question));
    return !is_no(keyboard_.read_key().ascii);
}

void ModuleUnpacker::unpack_modules() {
    bios_.set_mode(text_mode);
    // Without music the second test is never reached, so no question is printed and no key is
    // awaited.
    if (device_.music_wanted() && user_wants_modules()) {
        dos_.write_string(coded_bytes(startup_texts::decompressing));
        archive_.extract_to_file(blob_stream(issue_, intro_module_blob), intro_module_name);
        archive_.extract_to_file(blob_stream(issue_, main_module_blob), main_module_name);
    }
    background_.fill_background_store(archive_);
    // Last: the background passes through the work buffer on its way into extended memory.
    archive_.extract_to_work_buffer(blob_stream(issue_, intro_picture_blob));
}

} // namespace zq
