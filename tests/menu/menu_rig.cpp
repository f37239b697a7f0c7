/*
 * Sets up an emulated PC that shows the menu's background in graphics mode, and checks what its
 * display memory holds. The constructor puts the program file in place, fills the background store
 * from it, and only then switches the mode, sets up the mouse and fades the picture in. Tests then
 * run their input loops inside until_script_ends, which turns the end of the script into a normal
 * return. ExpectedScreen paints text into its own copy of the picture, with the same font table
 * that cell_shows reads, and one shared comparison serves both display memory and shots.
 */
#include "menu_rig.h"

#include "archive/content_archive.h"
#include "data/fonts.h"
#include "tests/fixture/fixture_content.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::test {

namespace fs = std::filesystem;

// Members are built in the order in which the class declares them, and the references passed along
// here depend on it: script before host, host before pc, and screen and pointer before what draws
// with them.
MenuRig::MenuRig(std::string_view script_text)
    // The script's clock starts when the test first looks for input, not at the machine's start.
    : issue(compiled_issue()), script(host::parse_script("idle\n" + std::string(script_text))),
      host(script), pc(host::apply_machine_lines(script, apply_machine_setting), host),
      screen(pc, issue.menu_palette), pointer(pc, screen),
      background(pc, screen, pointer, work_buffer, issue), input(pc, screen, pointer),
      menu(screen, background, input, issue.menu), background_pixels(fixture::background_pixels()) {
    fs::copy_file(fs::path(ZQ49_FIXTURE_ISSUE_DIR) / "archive.bin", scratch / "ZQ#49.EXE");
    {
        // The archive and its work area are needed only to fill the store, so they end with this
        // block.
        platform::ExplodeWorkArea work_area;
        ContentArchive archive(pc, issue, work_buffer, work_area);
        background.fill_background_store(archive);
    }
    screen.set_graphics_mode();
    Mouse& mouse = pc.mouse();
    mouse.reset();
    mouse.show_cursor();
    mouse.set_horizontal_range(0, 1247);
    mouse.set_vertical_range(0, 944);
    // The screen as the menu leaves it: the picture, in the menu's colours.
    background.redraw_background();
    screen.use_menu_palette();
    screen.fade_in();
}

// Only the end of the script is caught. Any other exception, such as a FatalError, passes through
// to the test.
bool MenuRig::until_script_ends(const std::function<void()>& body) {
    try {
        body();
    } catch (const host::ScriptEnded&) {
        return true;
    }
    return false;
}

void MenuRig::wait_for_release() {
    // The mask covers the left and right buttons. The loop does nothing else, so it is the polling
    // itself that lets the script go on to the release.
    while ((pc.mouse().state().buttons & 3) != 0) {
    }
}

std::uint8_t MenuRig::pixel(int x, int y) {
    // Display memory is read as one byte per pixel, 640 to a line: x 100, y 2 is byte 1380.
    return pc.vga().memory()[static_cast<std::size_t>(y) * 640 + x];
}

Rgb MenuRig::dac(int index) {
    const auto& d = pc.vga().dac();
    return {d[3 * index], d[3 * index + 1], d[3 * index + 2]};
}

bool MenuRig::cell_shows(int column, int row, std::uint8_t code, std::uint8_t colour) {
    for (int r = 0; r < 16; ++r) {
        for (int b = 0; b < 8; ++b) {
            const int x = column * 8 + b;
            const int y = row * 16 + r;
            // A glyph is 16 bytes, one per pixel row from the top, with the leftmost pixel in bit
            // 7.
            const bool ink = (font_table[code * 16 + r] >> (7 - b)) & 1;
            const std::uint8_t expected = ink ? colour : background_pixels[y * 640 + x];
            if (pixel(x, y) != expected) return false;
        }
    }
    return true;
}

bool MenuRig::cell_is_background(int column, int row) {
    for (int y = row * 16; y < row * 16 + 16; ++y)
        for (int x = column * 8; x < column * 8 + 8; ++x)
            if (pixel(x, y) != background_pixels[y * 640 + x]) return false;
    return true;
}

void ExpectedScreen::text(int column, int row, std::span<const std::uint8_t> bytes,
                          std::uint8_t colour) {
    for (const std::uint8_t code : bytes) {
        if (code == 0) return;
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b)
                if ((font_table[code * 16 + r] >> (7 - b)) & 1)
                    pixels_[static_cast<std::size_t>(row * 16 + r) * 640 + column * 8 + b] = colour;
        // After column 79 the text goes on in column 0 of the next row.
        if (++column == 80) {
            column = 0;
            ++row;
        }
    }
}

namespace {
// Counts all differing pixels in the half-open area but describes just the first, in reading
// order, with its text cell.
template <typename Pixel>
std::string describe_differences(const std::vector<std::uint8_t>& wanted, int x0, int x1, int y0,
                                 int y1, Pixel pixel) {
    int count = 0;
    std::string first;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t want = wanted[static_cast<std::size_t>(y) * 640 + x];
            const std::uint8_t got = pixel(x, y);
            if (got == want) continue;
            if (count++ == 0)
                first = "first at " + std::to_string(x) + ", " + std::to_string(y) + " (cell " +
                        std::to_string(x / 8) + ", " + std::to_string(y / 16) +
                        "): " + std::to_string(got) + " instead of " + std::to_string(want);
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, " + first;
}
} // namespace

std::string ExpectedScreen::differences(MenuRig& rig) const {
    return describe_differences(pixels_, 0, 640, 0, 480,
                                [&](int x, int y) { return rig.pixel(x, y); });
}

std::string ExpectedScreen::differences(const host::Frame& frame, int x0, int x1, int y0,
                                        int y1) const {
    // The pixel index below assumes lines of 640, so a frame of another size is reported instead
    // of compared.
    if (frame.width != 640 || frame.height != 480) return "not a 640×480 frame";
    return describe_differences(pixels_, x0, x1, y0, y1, [&](int x, int y) {
        return frame.pixels[static_cast<std::size_t>(y) * 640 + x];
    });
}

} // namespace zq::test
