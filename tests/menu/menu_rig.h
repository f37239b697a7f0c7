#pragma once
// The menu's machinery on a fresh emulated PC driven by a script, in a scratch folder of its
// own that holds the fixture issue's program file: the background in extended memory, the
// 640×480 mode, the mouse as the reader's start leaves it.
#include "archive/issue_data.h"
#include "common/work_buffer.h"
#include "host/scripted_host.h"
#include "menu/menu_screen.h"
#include "menu/pointer_input.h"
#include "platform/pc.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "tests/support/scratch_folder.h"
#include "xms/xms_store.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::test {

using Rgb = std::array<std::uint8_t, 3>;

class MenuRig {
  public:
    // `script` drives the host from the first time the test looks for input; the machine is started
    // in graphics with the menu's palette loaded, as it is once the menu has been shown.
    explicit MenuRig(std::string_view script);

    // Runs `body` until the script has run out. False if `body` came back first.
    bool until_script_ends(const std::function<void()>& body);

    // Polls the mouse until no button is down, as a caller busy with a row would find it.
    void wait_for_release();

    // What display memory and the DAC hold now.
    std::uint8_t pixel(int x, int y);
    Rgb dac(int index);
    // True when the cell at (column, row) shows glyph `code` in `colour` over the background
    // picture: ink pixels in the colour, every other pixel as the picture has it.
    bool cell_shows(int column, int row, std::uint8_t code, std::uint8_t colour);
    // True when the cell shows nothing but the background picture.
    bool cell_is_background(int column, int row);

    ScratchFolder scratch{"zq-menu", ScratchFolder::Enter::Yes};
    const IssueData& issue;
    host::Script script;
    host::ScriptedHost host;
    Pc pc;
    WorkBuffer work_buffer{};
    Screen screen;
    Pointer pointer;
    XmsStore background;
    PointerInput input;
    MenuScreen menu;
    const std::vector<std::uint8_t> background_pixels;
};

// The screen a user should see: the background picture with text painted over it.
class ExpectedScreen {
  public:
    explicit ExpectedScreen(const std::vector<std::uint8_t>& background) : pixels_(background) {}
    // Up to the first 0, cell after cell, past column 79 on the next row, as the font draws.
    void text(int column, int row, std::span<const std::uint8_t> bytes, std::uint8_t colour);
    // Where display memory differs, described, or empty when it shows this screen.
    std::string differences(MenuRig& rig) const;
    // The same for a shot, within x0 <= x < x1, y0 <= y < y1.
    std::string differences(const host::Frame& frame, int x0, int x1, int y0, int y1) const;

  private:
    std::vector<std::uint8_t> pixels_;
};

// The colour that the monitor shows for a six-bit component.
constexpr std::uint8_t shown(std::uint8_t six_bit) {
    return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
}

} // namespace zq::test
