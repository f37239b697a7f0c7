#pragma once
// A fresh emulated PC with the screen and the pointer on it, in a scratch folder of its own.
#include "data/fonts.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "tests/platform/pc_fixture.h"

#include <memory>

namespace zq::test {

inline constexpr int driver_x_max = 1247;
inline constexpr int driver_y_max = 944;
inline constexpr std::uint32_t visible_bytes = 307'200;

// The colours the reader's screens rely on, with the rest a smooth ramp.
inline Palette make_menu_palette() {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<std::uint8_t>((i * 5) % 64);
        p[i * 3 + 1] = static_cast<std::uint8_t>((i / 4) % 64);
        p[i * 3 + 2] = static_cast<std::uint8_t>(63 - (i % 64));
    }
    const auto set = [&p](int i, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        p[i * 3] = r;
        p[i * 3 + 1] = g;
        p[i * 3 + 2] = b;
    };
    set(0x00, 0, 0, 0);
    set(0x06, 57, 43, 17);
    for (int i = 32; i <= 37; ++i) set(i, 42, 4, 6);
    set(0xC5, 0, 0, 0);
    set(0xE1, 20, 30, 63);
    set(0x12, 63, 63, 20);
    set(0xFE, 63, 61, 54);
    set(0xFF, 58, 46, 63);
    return p;
}

// The machine of PcTest in the reader's text font, with the screen and the pointer on it; a wait
// for input that never comes fails the test.
class ScreenTest : public PcTest {
  protected:
    ScreenTest() : PcTest(text_mode_font, WhenStarved::Throw) {}

    void SetUp() override {
        PcTest::SetUp();
        make_screen();
    }
    void TearDown() override {
        drop_screen();
        PcTest::TearDown();
    }
    // A new machine with `config`.
    void start(const MachineConfig& config = {}) {
        drop_screen();
        PcTest::start(config);
        make_screen();
    }

    // The 640×480×256 mode of `card_type`, with the mouse driver's ranges of the reader.
    void enter_graphics(int card_type = 1) {
        pc().svga().choose_card(card_type);
        screen().set_graphics_mode();
        pc().mouse().set_horizontal_range(0, driver_x_max);
        pc().mouse().set_vertical_range(0, driver_y_max);
    }

    // The driver position that puts the pointer's hot spot at (x, y).
    void move_pointer_to(int x, int y) {
        pc().mouse().set_position(static_cast<std::uint16_t>(2 * x),
                                  static_cast<std::uint16_t>(2 * y));
    }
    std::span<const std::uint8_t> memory() const { return pc().vga().memory(); }

    // Display memory at a linear screen address, whatever bank is in the window.
    std::uint8_t pixel(std::uint32_t address) const { return pc().vga().memory()[address]; }
    std::uint8_t pixel(int x, int y) const {
        return pixel(static_cast<std::uint32_t>(y) * screen_width + static_cast<std::uint32_t>(x));
    }
    // Writes display memory through the window, as the program would.
    void poke(std::uint32_t address, std::uint8_t value) {
        const std::uint32_t base = pc().vga().window_base();
        pc().vga().set_window_base(address & ~0xFFFFu);
        pc().vga().write_window(static_cast<std::uint16_t>(address), value);
        pc().vga().set_window_base(base);
    }

    Screen& screen() { return *screen_; }
    Pointer& pointer() { return *pointer_; }

    Palette menu_palette_ = make_menu_palette();

  private:
    void make_screen() {
        screen_ = std::make_unique<Screen>(pc(), menu_palette_);
        pointer_ = std::make_unique<Pointer>(pc(), *screen_);
    }
    void drop_screen() {
        pointer_.reset();
        screen_.reset();
    }

    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Pointer> pointer_;
};

} // namespace zq::test
