/*
 * Moves the mouse pointer by putting back the pixels under its old place, saving those under the
 * new one and drawing the image there. All three steps go through walk, so they visit pixels in
 * the same order and share one index into the saved pixels and the image.
 */
#include "screen/pointer.h"

namespace zq {

namespace {
constexpr std::uint32_t row_advance = screen_width - Pointer::size; // 624
} // namespace

Pointer::Pointer(Pc& pc, Screen& screen) : pc_(pc), screen_(screen) {}

template <typename Visit>
void Pointer::walk(std::uint16_t x, std::uint16_t y, Visit visit) {
    // At x 250, y 102 the address is 65,530: columns 0-5 lie in bank 0, and the offset then wraps
    // to 0 for columns 6-15 in bank 1.
    std::uint32_t address = std::uint32_t{y} * screen_width + x;
    for (int row = 0; row < size; ++row) {
        auto bank = static_cast<std::uint8_t>(address >> 16);
        auto offset = static_cast<std::uint16_t>(address);
        screen_.select_bank(bank);
        for (int column = 0; column < size; ++column) {
            visit(offset, row * size + column);
            if (++offset == 0) screen_.select_bank(++bank);
        }
        address += size + row_advance;
    }
}

std::uint16_t Pointer::update_pointer() {
    const MouseState mouse = pc_.mouse().state();
    // The driver's coordinates are halved: 1,246 becomes column 623.
    const auto nx = static_cast<std::uint16_t>(mouse.x >> 1);
    const auto ny = static_cast<std::uint16_t>(mouse.y >> 1);
    if (nx == state_.pointer_x && ny == state_.pointer_y) return mouse.buttons;

    Vga& vga = pc_.vga();
    if (state_.pointer_saved_stale == 1) {
        state_.pointer_saved_stale = 0;
    } else {
        walk(state_.pointer_x, state_.pointer_y, [&](std::uint16_t offset, int i) {
            vga.write_window(offset, state_.pointer_saved[i]);
        });
    }
    // Erased first, so a short move never saves a part of the pointer's own image.
    walk(nx, ny,
         [&](std::uint16_t offset, int i) { state_.pointer_saved[i] = vga.read_window(offset); });
    state_.pointer_x = nx;
    state_.pointer_y = ny;
    const PointerImage& image = *state_.pointer_image;
    walk(nx, ny, [&](std::uint16_t offset, int i) {
        // Zero pixels of the image are transparent and leave the screen as it is.
        if (image[i] != 0) vga.write_window(offset, image[i]);
    });
    return mouse.buttons;
}

} // namespace zq
