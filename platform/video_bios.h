#pragma once
// The video BIOS, INT 10h: mode sets (standard, card and VESA modes), the display combination,
// refresh control, the cursor and text output, and the VESA BIOS Extensions the program calls.
// All text it writes is also mirrored to the host's console as UTF-8.
#include "platform/detail/machine.h"
#include "platform/vga.h"

#include <cstdint>
#include <span>

namespace zq {

inline constexpr std::uint16_t vesa_ok = 0x004F;     // AX after a VESA call that worked
inline constexpr std::uint16_t vesa_failed = 0x014F; // AX after one that was refused

struct DisplayCombination {
    std::uint8_t al = 0; // 1Ah when the function exists
    std::uint16_t bx = 0;
};

struct CursorPosition {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    std::uint16_t shape = 0; // CH start line, CL end line
};

struct VesaWindow {
    std::uint16_t ax = 0;
    std::uint16_t dx = 0; // the window position, for a get
};

struct VesaCurrentMode {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
};

class VideoBios {
  public:
    VideoBios(Machine& machine, Vga& vga);

    // AH=00h: AL is the mode, bit 7 keeping display memory as it is.
    void set_mode(std::uint8_t al);
    // AX=1A00h.
    DisplayCombination display_combination();
    // AH=12h BL=36h: AL=1 turns refresh off, AL=0 on. Returns AL (12h when supported).
    std::uint8_t refresh_control(std::uint8_t al);
    // AH=02h and AH=03h, page 0.
    void set_cursor(std::uint8_t row, std::uint8_t column);
    CursorPosition cursor();
    // AH=0Eh: one character; in the graphics modes in colour `colour`.
    void teletype(std::uint8_t character, std::uint8_t colour);
    // AH=13h: AL 0 or 1 writes `text` in attribute BL (1 also moves the cursor), AL 2 or 3 writes
    // character and attribute pairs; CR, LF, BS and BEL act as in the teletype.
    void write_string(std::uint8_t al, std::uint8_t bl, std::uint8_t row, std::uint8_t column,
                      std::span<const std::uint8_t> text);

    // AX=4F01h: fills the 256-byte mode information block; returns AX.
    std::uint16_t vesa_mode_information(std::uint16_t mode, std::span<std::uint8_t, 256> block);
    // AX=4F02h: BX is the mode, bit 15 keeping display memory. Returns AX.
    std::uint16_t vesa_set_mode(std::uint16_t bx);
    // AX=4F03h.
    VesaCurrentMode vesa_current_mode();
    // AX=4F05h: BH 0 sets window BL to DX (in granularity units), BH 1 reads it back.
    VesaWindow vesa_window_control(std::uint8_t bh, std::uint8_t bl, std::uint16_t dx);
    // AX=6F05h: a Video 7 card's extended mode set; BL=67h is 640×480×256.
    void video7_set_mode(std::uint8_t bl);

    std::uint32_t vesa_granularity() const; // bytes

  private:
    void apply_mode(const VideoMode& mode, bool clear);
    // The teletype's rules without its cost or console mirror.
    void put_teletype(std::uint8_t character, std::uint8_t attribute, bool keep_attribute);
    void advance_line();
    void mirror(std::uint8_t character);
    bool vesa_present() const { return machine_.config().vesa; }

    Machine& machine_;
    Vga& vga_;
    int row_ = 0;
    int column_ = 0;
    std::uint16_t vesa_mode_ = 0;   // set by 4F02h, 0 after other mode sets
    bool mirror_line_open_ = false; // the console's last line has text and no line end yet
};

} // namespace zq
