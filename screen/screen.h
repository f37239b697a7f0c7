#pragma once
// The 640×480 screen of byte pixels behind one 64 KB window: the bank cache, the palette buffers
// and the DAC fades, blanking, the retrace wait, the card menu and the graphics mode, and the
// font drawing that sits straight on the banks.
#include "common/palette.h"
#include "platform/pc.h"
#include "screen/held_resources.h"

#include <cstdint>
#include <span>

namespace zq {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;
// No bank has this number, so the next cached selection always reaches the display.
inline constexpr std::uint8_t stale_bank = 10;

struct DisplayCard {
    std::uint8_t card_type = 0;    // 0-21, from the key pressed in the card menu
    std::uint16_t mode_number = 0; // the card's 640×480×256 mode
};

class Screen {
  public:
    Screen(Pc& pc, const Palette& menu_palette);

    // Banks.
    void select_bank(std::uint8_t bank);
    void set_bank(std::uint8_t bank);
    std::uint8_t current_bank() const { return current_bank_; }
    void set_current_bank(std::uint8_t bank) { current_bank_ = bank; }

    // Palettes and the DAC.
    const Palette& menu_palette() const { return menu_palette_; }
    Palette& working_palette() { return working_palette_; }
    Palette& fade_levels() { return fade_levels_; }
    Palette& intro_palette() { return intro_palette_; }
    void use_menu_palette(); // menu_palette into working_palette
    void fade_in();
    void fade_out();

    void screen_off();
    void screen_on();
    void wait_vertical_retrace();

    // The redraw bracket around a whole-screen change: begin_redraw takes the screen from the
    // menu colours to black and blanks it; end_redraw shows it again and fades the menu colours
    // in. What is drawn in between is never seen half done.
    void begin_redraw();
    void end_redraw();

    // The card menu in mode 12h; returns once a card is chosen. Esc releases `held`, sets text
    // mode and ends the program with code 0.
    void choose_display_card(HeldResources& held);
    const DisplayCard& display_card() const { return display_card_; }
    void set_graphics_mode();

    // Font drawing: only ink pixels are written, in `colour`, over what the screen shows.
    void draw_char(std::uint8_t code, std::uint8_t colour, std::uint16_t x, std::uint16_t y);
    // Draws up to the first 0 byte (or the end of `text`) into successive cells from (column,
    // row), continuing at column 0 of the next row past column 79.
    void draw_string(std::span<const std::uint8_t> text, std::uint16_t column, std::uint16_t row,
                     std::uint8_t colour);

  private:
    void write_dac_step(bool towards_black);
    void write_at_cursor(std::uint8_t colour, std::span<const std::uint8_t> text);
    void write_through_dos(std::span<const std::uint8_t> text);
    void show_detection();
    std::uint8_t read_card_key(HeldResources& held);

    Pc& pc_;
    const Palette& menu_palette_;
    Palette working_palette_{};
    Palette fade_levels_{};
    Palette intro_palette_{};
    std::uint8_t current_bank_ = 0;
    DisplayCard display_card_{};
};

} // namespace zq
