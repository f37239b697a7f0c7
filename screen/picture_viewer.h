#pragma once
// The picture viewer: a PCX stream of the archive decompressed and decoded chunk by chunk into
// display memory behind a blanked screen, shown with its own palette until a click, then the menu
// screen put back. The waiting and the menu belong to the layers above the screen, which the
// viewer reaches through ViewerServices.
#include "archive/issue_data.h"
#include "archive/work_buffer.h"
#include "platform/explode.h"
#include "platform/pc.h"
#include "screen/pcx_decoder.h"
#include "screen/pointer.h"
#include "screen/screen.h"

#include <cstdint>

namespace zq {

class ViewerServices {
  public:
    // wait_action, only for its waiting: returns after a press of one button.
    virtual void wait_for_press() = 0;
    // The mouse set-up of the start-up sequence.
    virtual void init_mouse() = 0;
    virtual void redraw_background() = 0;
    // The menu header with the current page's digit and the page's titles, without any fade.
    virtual void draw_menu_header_and_titles() = 0;
    virtual void reset_buttons() = 0;

  protected:
    ~ViewerServices() = default;
};

class PictureViewer {
  public:
    PictureViewer(Pc& pc, Screen& screen, Pointer& pointer, WorkBuffer& work_buffer,
                  platform::ExplodeWorkArea& explode_work_area, const IssueData& issue,
                  ViewerServices& services);

    // Shows the picture whose stream starts at `archive_offset` and returns, after a click, with
    // the menu screen faded in. A missing program file or a damaged stream is a FatalError.
    void show_picture(std::uint32_t archive_offset);

    // The decompressor's two sides: reads from the program file at its current position (0 at
    // its end, or when the read fails), and one chunk of the decompressed file.
    std::uint16_t picture_read(std::uint8_t* buffer, std::uint16_t size);
    void picture_write(std::uint8_t* buffer, std::uint16_t length);

    PcxDecoder& decoder() { return decoder_; }

  private:
    void clear_display_memory();
    void open_stream(std::uint32_t archive_offset);
    void decode_stream(std::uint32_t archive_offset);
    void read_back_dac();

    Pc& pc_;
    Screen& screen_;
    Pointer& pointer_;
    platform::ExplodeWorkArea& explode_work_area_;
    const IssueData& issue_;
    ViewerServices& services_;
    PcxDecoder decoder_;
    std::uint16_t file_handle_ = 0;
};

} // namespace zq
