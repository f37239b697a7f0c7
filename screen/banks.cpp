#include "screen/screen.h"

namespace zq {

Screen::Screen(Pc& pc, const Palette& menu_palette) : pc_(pc), menu_palette_(menu_palette) {}

void Screen::select_bank(std::uint8_t bank) {
    // Called for every ink pixel: an unchanged bank must cost nothing but the comparison.
    if (bank == current_bank_) return;
    current_bank_ = bank;
    set_bank(bank);
}

void Screen::set_bank(std::uint8_t bank) {
    pc_.svga().set_bank(bank);
}

void Screen::set_graphics_mode() {
    pc_.svga().set_mode();
}

} // namespace zq
