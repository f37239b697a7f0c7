#pragma once
// The mode in which a click on a menu row writes that row's article or picture to a plain file
// in the current directory instead of opening it. The pointer wears its save-mode image for as
// long as the mode lasts; the save button enters and leaves it.
#include "archive/content_archive.h"
#include "archive/issue_data.h"
#include "menu/menu_screen.h"
#include "menu/pointer_input.h"
#include "platform/pc.h"
#include "screen/pointer.h"
#include "screen/screen.h"

#include <array>
#include <cstdint>

namespace zq {

// A NUL-terminated 8.3 name whose digits are written in place by each save.
using SaveName = std::array<char, 13>;

class SaveMode {
  public:
    SaveMode(Pc& pc, Screen& screen, Pointer& pointer, PointerInput& input, MenuScreen& menu,
             const IssueData& issue, ContentArchive& archive);

    // Until the save button is pressed again; the page on show stays on the screen.
    void run_save_mode();
    // 23 frames, after each change of the pointer's image.
    void settle_pause();

    std::uint8_t save_row() const { return save_row_; }
    const SaveName& text_name() const { return text_name_; }
    const SaveName& picture_name() const { return picture_name_; }

  private:
    void wear(const PointerImage& image);
    void save(std::uint8_t row);
    void turn_page(int step);

    Pc& pc_;
    Screen& screen_;
    Pointer& pointer_;
    PointerInput& input_;
    MenuScreen& menu_;
    const IssueData& issue_;
    ContentArchive& archive_;
    std::uint8_t save_row_ = 0;
    SaveName text_name_;
    SaveName picture_name_;
};

} // namespace zq
