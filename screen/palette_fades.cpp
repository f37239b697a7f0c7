#include "screen/screen.h"

#include "platform/vga.h"

namespace zq {

namespace {
constexpr int fade_steps = 64;
constexpr int colour_entries = 256;
// The empty counting loop after each DAC entry, which with the port writes sets a fade's pace.
constexpr std::uint32_t entry_pause_iterations = 5;
constexpr std::uint8_t refresh_off = 0x01;
constexpr std::uint8_t refresh_on = 0x00;
} // namespace

void Screen::use_menu_palette() {
    working_palette_ = menu_palette_;
}

// One pass over the 256 DAC entries, each component moved one unit towards its end.
void Screen::write_dac_step(bool towards_black) {
    for (int i = 0; i < colour_entries; ++i) {
        pc_.out(dac_write_index_port, static_cast<std::uint8_t>(i));
        for (int c = 0; c < 3; ++c) {
            std::uint8_t& level = fade_levels_[i * 3 + c];
            if (towards_black) {
                if (level != 0) --level;
            } else if (level < working_palette_[i * 3 + c]) {
                ++level;
            }
            pc_.out(dac_data_port, level);
        }
        pc_.timer().spin(entry_pause_iterations);
    }
}

void Screen::fade_in() {
    fade_levels_.fill(0);
    for (int step = 0; step < fade_steps; ++step) write_dac_step(false);
}

void Screen::fade_out() {
    fade_levels_ = working_palette_;
    for (int step = 0; step < fade_steps; ++step) write_dac_step(true);
}

void Screen::screen_off() {
    pc_.video_bios().refresh_control(refresh_off);
}

void Screen::screen_on() {
    pc_.video_bios().refresh_control(refresh_on);
}

void Screen::wait_vertical_retrace() {
    const auto in_retrace = [this] {
        const std::uint8_t status = pc_.in(input_status_port);
        return (status & vertical_retrace_bit) != 0;
    };
    // A retrace already under way is let go by, so the return is always at a retrace's start.
    while (in_retrace()) {
    }
    while (!in_retrace()) {
    }
}

void Screen::begin_redraw() {
    use_menu_palette();
    fade_out();
    screen_off();
}

void Screen::end_redraw() {
    use_menu_palette();
    screen_on();
    fade_in();
}

} // namespace zq
