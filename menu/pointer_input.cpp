#include "menu/pointer_input.h"

#include "common/coded_bytes.h"
#include "common/fatal_error.h"
#include "menu/button_bar.h"
#include "menu/input_messages.h"
#include "platform/vga.h"

namespace zq {

namespace {
constexpr std::uint16_t button_bits = 0x03;
constexpr std::uint8_t lit_red = 63;
constexpr std::uint8_t unlit_red = 42;
constexpr int button_count = 6;
// The driver's ranges are twice the pointer's screen range.
constexpr std::uint16_t driver_x_max = 1'247;
constexpr std::uint16_t driver_y_max = 944;
} // namespace

PointerInput::PointerInput(Pc& pc, Screen& screen, Pointer& pointer)
    : pc_(pc), screen_(screen), pointer_(pointer) {}

void PointerInput::init_mouse() {
    Mouse& mouse = pc_.mouse();
    if (mouse.reset().ax == 0) {
        pc_.dos().write_string(coded_bytes(input_messages::no_mouse));
        pc_.keyboard().read_key();
        throw FatalError{"no mouse driver answers"};
    }
    mouse.show_cursor();
    mouse.set_horizontal_range(0, driver_x_max);
    mouse.set_vertical_range(0, driver_y_max);
}

Action PointerInput::wait_action() {
    std::uint16_t buttons = 0;
    // Both buttons together are no press: wait until exactly one is down.
    do {
        buttons = pointer_.update_pointer() & button_bits;
    } while (buttons != left_button && buttons != right_button);
    last_button_ = buttons;

    const PointerState& state = pointer_.state();
    const std::uint16_t x = state.pointer_x;
    const std::uint16_t y = state.pointer_y;
    if (y < button_bar_top) return menu_area_action(x, y);
    if (y > button_bar_bottom) return Action::of(ActionCode::Nothing);
    const auto n = button_at(x);
    if (!n) return Action::of(ActionCode::Nothing);

    highlight_button(*n);
    wait_for_release();
    unhighlight_button(*n);
    return Action::of(button_bar[*n - 1].action);
}

// Ends when the pressed button is let go or the other one is added; the pointer stays put.
void PointerInput::wait_for_release() {
    while ((pc_.mouse().state().buttons & button_bits) == last_button_) {
    }
}

void PointerInput::highlight_button(int n) {
    set_button_red(n, lit_red);
}

void PointerInput::unhighlight_button(int n) {
    set_button_red(n, unlit_red);
}

void PointerInput::reset_buttons() {
    for (int n = 1; n <= button_count; ++n) unhighlight_button(n);
}

// Only the red changes: green and blue are read back from the DAC and written again.
void PointerInput::set_button_red(int n, std::uint8_t red) {
    screen_.wait_vertical_retrace();
    const std::uint8_t entry = button_palette_entry(n);
    pc_.out(dac_read_index_port, entry);
    pc_.in(dac_data_port);
    const std::uint8_t green = pc_.in(dac_data_port);
    const std::uint8_t blue = pc_.in(dac_data_port);
    pc_.out(dac_write_index_port, entry);
    pc_.out(dac_data_port, red);
    pc_.out(dac_data_port, green);
    pc_.out(dac_data_port, blue);
}

} // namespace zq
