#pragma once
// The test scripts that drive the scripted host: one step a line, '#' starts a comment.
//
//   machine NAME=VALUE   (before any other step) vga, mouse, xms, vesa, gus, audio = on|off;
//                        xms_kb = free KB; chip = none|trident|paradise|ahead|et4000|et3000|
//                        realtek; window_a = attribute byte (decimal or 0x hex)
//   key C | keydown C | keyup C   a printable character or a key name (Esc, Enter, Space, Tab,
//                        Backspace, F1…F12, Left, Right, Up, Down, Home, End, PgUp, PgDn, Ins,
//                        Del, Hash for '#', Shift, Ctrl, Alt)
//   move X Y             the pointer to pixel X, Y of the 640×480 logical screen
//   press B | release B  B = left|right|middle
//   click X Y [B]        move, press, and release once the program has read the mouse
//   wait MS              let MS milliseconds of emulated time pass (fractions allowed)
//   idle                 until the program looks for input and finds nothing new
//   shot NAME            write the frame on show (as presented at the last retrace) as
//                        NAME.png in the output folder
//   close                the user closes the window
//
// The script's end ends the run, once the input of its last steps has been handed out.
#include "host/geometry.h"
#include "host/host.h"
#include "host/key_table.h"
#include "platform/machine_config.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::host {

struct ScriptStep {
    enum class Kind : std::uint8_t {
        Key,
        KeyDown,
        KeyUp,
        Move,
        Press,
        Release,
        Click,
        Wait,
        Idle,
        Shot,
        Close
    };
    Kind kind = Kind::Idle;
    int line = 0;
    KeyStroke key;                          // Key, KeyDown, KeyUp
    HalfPixels position;                    // Move, Click
    MouseButton button = MouseButton::Left; // Press, Release, Click
    Nanos duration = 0;                     // Wait
    std::string name;                       // Shot
};

struct Script {
    MachineConfig machine;
    std::vector<ScriptStep> steps;
};

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& reason);
    int line() const { return line_; }

  private:
    int line_;
};

// Throws ScriptError ("line 3: …") at the first bad line.
Script parse_script(std::string_view text);

// Reads and parses a script file; an unreadable file is a ScriptError of line 0.
Script load_script(const std::filesystem::path& path);

} // namespace zq::host
