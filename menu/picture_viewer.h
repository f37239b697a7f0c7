#pragma once
// The picture viewer: a PCX stream of the archive decompressed and decoded chunk by chunk into
// display memory behind a blanked screen, shown with its own palette until a click, then the menu
// screen put back.
#include "archive/content_archive.h"
#include "menu/menu_screen.h"
#include "menu/pointer_input.h"
#include "platform/pc.h"
#include "screen/pcx_decoder.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "xms/xms_store.h"

#include <cstdint>

namespace zq {

class PictureViewer {
  public:
    PictureViewer(Pc& pc, Screen& screen, Pointer& pointer, WorkBuffer& work_buffer,
                  ContentArchive& archive, PointerInput& input, XmsStore& background,
                  MenuScreen& menu);

    // Shows the picture of `item` and returns, after a click, with the menu screen faded in. A
    // missing program file or a damaged stream is a FatalError, found before anything is shown.
    void show_picture(const StreamItem& item);

    // The decompressor's write side: one chunk of the decompressed file.
    void picture_write(std::uint8_t* buffer, std::uint16_t length);

    PcxDecoder& decoder() { return decoder_; }

  private:
    void clear_display_memory();
    void decode_stream(const StreamItem& item);
    void read_back_dac();

    Pc& pc_;
    Screen& screen_;
    Pointer& pointer_;
    ContentArchive& archive_;
    PointerInput& input_;
    XmsStore& background_;
    MenuScreen& menu_;
    PcxDecoder decoder_;
};

} // namespace zq
