#pragma once
// The test scripts that drive the scripted host: one step a line, '#' starts a comment.
//
//   machine NAME=VALUE   (before any other step) one setting of the machine, which the runner
//                        applies to the PC it builds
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

#include <filesystem>
#include <optional>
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

// Kept as written: what the names mean is the emulated PC's business, not the host's.
struct MachineLine {
    int line = 0;
    std::string name;
    std::string value;
};

struct Script {
    std::vector<MachineLine> machine;
    std::vector<ScriptStep> steps;
};

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& reason);
    int line() const { return line_; }

  private:
    int line_;
};

// The configuration that the machine lines make of the defaults, in order, through
// `apply(config, name, value)`; a reason it gives back fails the script at that line.
template <class Config>
Config apply_machine_lines(const Script& script,
                           std::optional<std::string> (*apply)(Config& config,
                                                               std::string_view name,
                                                               std::string_view value)) {
    Config config{};
    for (const MachineLine& m : script.machine)
        if (const auto reason = apply(config, m.name, m.value)) throw ScriptError(m.line, *reason);
    return config;
}

// Throws ScriptError ("line 3: …") at the first bad line.
Script parse_script(std::string_view text);

// Reads and parses a script file; an unreadable file is a ScriptError of line 0.
Script load_script(const std::filesystem::path& path);

} // namespace zq::host
