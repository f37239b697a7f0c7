#pragma once
// A fresh emulated PC with the screen and the pointer on it, in a fresh temporary directory.
#include "data/fonts.h"
#include "platform/pc.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "tests/screen/fake_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        original_directory_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zq-screen-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
        start();
    }
    void TearDown() override {
        pointer_.reset();
        screen_.reset();
        pc_.reset();
        std::filesystem::current_path(original_directory_);
        std::filesystem::remove_all(directory_);
    }

    // A new machine with `config`.
    void start(const MachineConfig& config = {}) {
        pointer_.reset();
        screen_.reset();
        pc_.reset();
        host_ = std::make_unique<FakeHost>();
        pc_ = std::make_unique<Pc>(config, *host_, text_mode_font);
        screen_ = std::make_unique<Screen>(*pc_, menu_palette_);
        pointer_ = std::make_unique<Pointer>(*pc_, *screen_);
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
    std::span<const std::uint8_t> memory() const { return pc_->vga().memory(); }

    // Display memory at a linear screen address, whatever bank is in the window.
    std::uint8_t pixel(std::uint32_t address) const { return pc_->vga().memory()[address]; }
    std::uint8_t pixel(int x, int y) const {
        return pixel(static_cast<std::uint32_t>(y) * screen_width + static_cast<std::uint32_t>(x));
    }
    // Writes display memory through the window, as the program would.
    void poke(std::uint32_t address, std::uint8_t value) {
        const std::uint32_t base = pc_->vga().window_base();
        pc_->vga().set_window_base(address & ~0xFFFFu);
        pc_->vga().write_window(static_cast<std::uint16_t>(address), value);
        pc_->vga().set_window_base(base);
    }

    Pc& pc() { return *pc_; }
    FakeHost& host() { return *host_; }
    Screen& screen() { return *screen_; }
    Pointer& pointer() { return *pointer_; }
    host::Nanos now() { return pc_->machine().now(); }

    Palette menu_palette_ = make_menu_palette();

  private:
    std::filesystem::path original_directory_;
    std::filesystem::path directory_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<Pc> pc_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Pointer> pointer_;
};

} // namespace zq::test
