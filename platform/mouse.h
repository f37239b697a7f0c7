#pragma once
// The mouse driver, INT 33h functions 0, 1, 2, 3, 4, 7 and 8. Its position is in driver
// coordinates, which are twice the host pointer's position on the 640×480 logical screen (the
// host reports half pixels), clamped to the ranges of functions 7 and 8. The driver draws no
// cursor of its own; the program draws its pointer.
#include "platform/detail/machine.h"

#include <cstdint>

namespace zq {

struct MouseReset {
    std::uint16_t ax = 0; // FFFFh: a driver is installed
    std::uint16_t bx = 0; // number of buttons
};

struct MouseState {
    std::uint16_t buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

class Mouse final : public InputSink {
  public:
    explicit Mouse(Machine& machine);

    MouseReset reset();                                              // function 0
    void show_cursor();                                              // function 1
    void hide_cursor();                                              // function 2
    MouseState state();                                              // function 3
    void set_position(std::uint16_t x, std::uint16_t y);             // function 4
    void set_horizontal_range(std::uint16_t min, std::uint16_t max); // function 7
    void set_vertical_range(std::uint16_t min, std::uint16_t max);   // function 8

    bool cursor_shown() const { return cursor_level_ == 0; }

    void take(const host::InputEvent& event) override;

  private:
    struct Range {
        int min = 0;
        int max = 0;
        int clamp(int v) const { return v < min ? min : v > max ? max : v; }
    };
    bool present() const { return machine_.config().mouse; }
    void clamp_position();
    std::uint64_t fingerprint() const;

    Machine& machine_;
    Range x_range_{0, 639};
    Range y_range_{0, 199};
    int x_ = 320;
    int y_ = 100;
    std::uint16_t buttons_ = 0;
    int cursor_level_ = -1; // shown at 0; function 1 raises it, function 2 lowers it
    std::uint64_t last_read_ = ~std::uint64_t{0};
};

} // namespace zq
