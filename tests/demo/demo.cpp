/*
 * Shows a test picture in a 640x480 VESA mode with 256 colours, fades it in, waits for a left
 * click, fades it out and ends the program. run() takes a Demo through these steps in a fixed
 * order: the mode comes first because it supplies the window granularity that drawing needs, and
 * the DAC goes black before drawing so that the picture stays hidden until the fade. Pixels pass
 * through a 64 KB window, and bank_ remembers which part of display memory it shows. Between the
 * steps run() notes the emulated time.
 */
#include "demo.h"

#include "platform/detail/costs.h"

#include <array>
#include <string_view>

namespace zq::demo {

namespace {

constexpr std::uint16_t vesa_640x480x256 = 0x101;
constexpr int width = 640;
constexpr std::uint8_t text_colour = 255;

using Palette = std::array<std::uint8_t, 768>; // six-bit components

// Black, a sweep of colour over indexes 1–254, and white for text.
constexpr Palette demo_palette() {
    Palette p{};
    // Each component stays within the DAC's six bits, 0–63: index 128 gets 32, 31, 0 and index 254
    // gets 63, 0, 62.
    for (int i = 1; i < 255; ++i) {
        p[3 * i] = static_cast<std::uint8_t>(i / 4);
        p[3 * i + 1] = static_cast<std::uint8_t>(63 - i / 4);
        p[3 * i + 2] = static_cast<std::uint8_t>(i % 64);
    }
    p[3 * 255] = p[3 * 255 + 1] = p[3 * 255 + 2] = 63;
    return p;
}
constexpr Palette palette = demo_palette();

class Demo {
  public:
    explicit Demo(Services pc) : pc_(pc) {}

    void set_mode() {
        if (pc_.bios.vesa_set_mode(vesa_640x480x256) != vesa_ok) {
            say("This demo needs a VESA 640x480x256 mode.\r\n$");
            pc_.dos.terminate(1);
        }
        std::array<std::uint8_t, 256> info{};
        pc_.bios.vesa_mode_information(vesa_640x480x256, info);
        // Bytes 4 and 5 hold the window granularity in KB, low byte first; 0 is taken as 64 KB.
        const unsigned granularity_kb = info[4] | info[5] << 8;
        granularity_ = granularity_kb ? granularity_kb * 1024u : 65536u;
        // No bank has the number -1, so the first pixel selects its bank whatever the mode change
        // left.
        bank_ = -1;
    }

    void dac_black() {
        Palette black{};
        write_dac(black);
    }

    // A gradient band over rows 100–104 (row 102 crosses from bank 0 into bank 1 at column 256),
    // a frame of single pixels around it, and a line of BIOS text.
    void draw() {
        for (int y = 100; y <= 104; ++y)
            for (int x = 0; x < width; ++x)
                put_pixel(x, y, static_cast<std::uint8_t>(1 + x * 253 / 639));
        // Row 96 starts at 61440 in bank 0 and row 108 at 69120 in bank 1, so each pass switches
        // banks twice.
        for (int x = 0; x < width; x += 8) {
            put_pixel(x, 96, text_colour);
            put_pixel(x, 108, text_colour);
        }
        pc_.bios.set_cursor(4, 2);
        for (char c : std::string_view("ZYNOQUARTEL #49 - click to go on"))
            pc_.bios.teletype(static_cast<std::uint8_t>(c), text_colour);
    }

    // The reader's fades: 64 steps, each writing every DAC entry afresh with a short pause.
    void fade_in() { fade(+1); }
    void fade_out() { fade(-1); }

    void wait_for_click() {
        pc_.mouse.reset();
        pc_.mouse.set_horizontal_range(0, 2 * width - 1);
        pc_.mouse.set_vertical_range(0, 959);
        pc_.mouse.set_position(width, 480);
        // Bit 0 is the left button. Waiting for the press and then the release makes run() note
        // the time of the release.
        while (!(pc_.mouse.state().buttons & 1)) {
        }
        while (pc_.mouse.state().buttons & 1) {
        }
    }

    [[noreturn]] void end() {
        pc_.bios.set_mode(0x03);
        pc_.dos.terminate(0);
    }

  private:
    void say(std::string_view dollar_text) {
        pc_.dos.write_string(
            {reinterpret_cast<const std::uint8_t*>(dollar_text.data()), dollar_text.size()});
    }

    void put_pixel(int x, int y, std::uint8_t colour) {
        // In row 102, column 255 has address 65535, the last byte of bank 0, and column 256 has
        // 65536, the first of bank 1.
        const std::uint32_t address = static_cast<std::uint32_t>(y) * width + x;
        const int bank = static_cast<int>(address >> 16);
        if (bank != bank_) {
            // The BIOS counts window positions in units of granularity: bank 1 is position 1 with
            // 64 KB units but 16 with 4 KB units.
            pc_.bios.vesa_window_control(
                0, 0, static_cast<std::uint16_t>((address & ~0xFFFFu) / granularity_));
            bank_ = bank;
        }
        pc_.vga.write_window(static_cast<std::uint16_t>(address & 0xFFFF), colour);
    }

    void write_dac(const Palette& p) {
        // The DAC moves on to the next entry after three data bytes, so one index is enough for
        // all 256.
        pc_.vga.out(dac_write_index_port, 0);
        for (std::uint8_t c : p) pc_.vga.out(dac_data_port, c);
    }

    void fade(int direction) {
        // The copy tracks what the DAC shows, so the DAC must be black before a fade in and hold
        // the palette before a fade out.
        Palette levels = direction > 0 ? Palette{} : palette;
        for (int step = 0; step < 64; ++step) {
            for (int i = 0; i < 256; ++i) {
                pc_.vga.out(dac_write_index_port, static_cast<std::uint8_t>(i));
                for (int c = 0; c < 3; ++c) {
                    auto& level = levels[3 * i + c];
                    // A component moves by one a step and then holds: 32 is reached after 32
                    // steps, and 63, the greatest, after 63 of the 64.
                    if (direction > 0 && level < palette[3 * i + c]) ++level;
                    if (direction < 0 && level > 0) --level;
                    pc_.vga.out(dac_data_port, level);
                }
                pc_.machine.work(5 * costs::spin_iteration);
            }
        }
    }

    Services pc_;
    std::uint32_t granularity_ = 65536;
    int bank_ = -1;
};

} // namespace

void run(Services pc, Timings& timings) {
    Demo demo(pc);
    demo.set_mode();
    demo.dac_black();
    demo.draw();
    timings.drawn = pc.machine.now();
    demo.fade_in();
    timings.faded_in = pc.machine.now();
    demo.wait_for_click();
    timings.clicked = pc.machine.now();
    demo.fade_out();
    timings.faded_out = pc.machine.now();
    demo.end();
}

} // namespace zq::demo
