#pragma once
// The display modes the emulated VGA can show, as the BIOS programs them.
#include <cstdint>

namespace zq {

enum class ModeLayout : std::uint8_t {
    Text,       // character cells in text memory (mode 03h)
    PlanarText, // 16 colours; only BIOS text is ever drawn, so kept as a grid of coloured cells
    Linear,     // one byte per pixel from display memory address 0
};

struct VideoMode {
    std::uint16_t number = 0; // as set: BIOS mode, card mode or VESA mode
    ModeLayout layout = ModeLayout::Text;
    int width = 0; // pixels shown
    int height = 0;
    int text_columns = 0; // the BIOS's text grid
    int text_rows = 0;
    bool vga_palette = false; // 256-colour default colours, else the EGA colours
    int scan_lines = 0;       // per frame, blanking included
    int refresh_hz = 0;
};

inline constexpr VideoMode text_80x25{0x03, ModeLayout::Text, 720, 400, 80, 25, false, 449, 70};
inline constexpr VideoMode planar_640x480{
    0x12, ModeLayout::PlanarText, 640, 480, 80, 30, false, 525, 60};
inline constexpr VideoMode linear_320x200{0x13, ModeLayout::Linear, 320, 200, 40, 12, true, 449,
                                          70};
inline constexpr VideoMode linear_640x400{0x100, ModeLayout::Linear, 640, 400, 80, 25, true, 449,
                                          70};
inline constexpr VideoMode linear_640x480{0x101, ModeLayout::Linear, 640, 480, 80, 30, true, 525,
                                          60};

// The vertical retrace lasts this many scan lines of each frame.
inline constexpr int retrace_lines = 2;

} // namespace zq
