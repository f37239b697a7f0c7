#pragma once
// The program-drawn 16×16 mouse pointer: polled from the driver, erased, saved and drawn straight
// into display memory whenever its halved position changes.
#include "data/pointer_images.h"
#include "platform/pc.h"
#include "screen/screen.h"

#include <array>
#include <cstdint>

namespace zq {

struct PointerState {
    std::uint16_t pointer_x = 0; // the hot spot (the image's top-left pixel), 0-623
    std::uint16_t pointer_y = 0; // 0-472
    // 1: the pixels saved no longer match the screen and must not be painted back.
    std::uint16_t pointer_saved_stale = 1;
    const PointerImage* pointer_image = &normal_pointer;
    std::array<std::uint8_t, 256> pointer_saved{}; // the screen under the image, row by row
};

class Pointer {
  public:
    static constexpr int size = 16;

    Pointer(Pc& pc, Screen& screen);

    // Returns the driver's buttons (bit 0 left, bit 1 right, bit 2 middle); redraws the pointer
    // when its position changed.
    std::uint16_t update_pointer();

    PointerState& state() { return state_; }
    const PointerState& state() const { return state_; }

  private:
    // Walks the 16×16 pixels at (x, y) by linear address across banks; `visit` gets the window
    // offset and the pixel's index in the image.
    template <typename Visit>
    void walk(std::uint16_t x, std::uint16_t y, Visit visit);

    Pc& pc_;
    Screen& screen_;
    PointerState state_;
};

} // namespace zq
