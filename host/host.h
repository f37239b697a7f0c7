#pragma once
// What the emulated PC needs from the machine it runs on: a picture, input, sound, console text
// and a way to let time pass. Two hosts implement it: a real window and a scripted, virtual-time
// runner for tests.
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace zq::host {

// Emulated time in nanoseconds since the machine was switched on.
using Nanos = std::int64_t;
inline constexpr Nanos never = std::numeric_limits<Nanos>::max();
inline constexpr Nanos microseconds = 1'000;
inline constexpr Nanos milliseconds = 1'000'000;
inline constexpr Nanos seconds = 1'000'000'000;

// What the display shows: one palette index per pixel and the colours behind the indexes.
struct Frame {
    int width = 0;                           // 720 (text mode), 640 or 320
    int height = 0;                          // 400, 480 or 200
    std::vector<std::uint8_t> pixels;        // width × height indexes, row after row
    std::array<std::uint8_t, 768> colours{}; // 8-bit red, green, blue of each index
    bool blank = false;                      // refresh off: the monitor shows black
    int video_mode = 3;
};

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    enum class Kind : std::uint8_t { Key, PointerMove, Button, Close };
    Kind kind = Kind::Key;
    bool down = false;      // Key, Button
    std::uint8_t scan = 0;  // Key: set-1 make code
    std::uint8_t ascii = 0; // Key: the character the BIOS reports on the press, 0 for none
    MouseButton button = MouseButton::Left;
    // PointerMove: the position on the 640×480 logical screen, in half pixels (0..1279, 0..959),
    // so that the mouse driver can report the full resolution of its coordinates.
    int x2 = 0;
    int y2 = 0;
};

// Audio reaches the host as interleaved 16-bit stereo at this rate.
inline constexpr int audio_rate = 48'000;

class Host {
  public:
    virtual ~Host() = default;

    // The next input event due at or before `now`, if any.
    virtual bool poll_input(Nanos now, InputEvent& event) = 0;

    // The program can see nothing change before `deadline` (never: nothing at all is due).
    // Returns the emulated time to go on at: `deadline`, or earlier when input arrives first.
    virtual Nanos wait(Nanos now, Nanos deadline) = 0;

    // As wait, when all that falls due at `deadline` is heard, not seen (the sound kits' mixing
    // interrupts, whose song position the program is not watching), and nothing the program can
    // see changes before `seen`. A host that keeps sound queued may sleep past `deadline`, up to
    // `seen`, while the queue lasts, and let the program catch up in one stretch.
    virtual Nanos wait_for_sound(Nanos now, Nanos deadline, Nanos /*seen*/) {
        return wait(now, deadline);
    }

    // Emulated time has moved on by the cost of the program's work; a real-time host sleeps
    // here when the emulated clock runs ahead of the real one.
    virtual void pace(Nanos now) = 0;

    // The program looked for input and found nothing new.
    virtual void input_idle(Nanos now) = 0;

    // A new picture, shown from the retrace at `now` on.
    virtual void present(const Frame& frame, Nanos now) = 0;

    // Text written to the console, as UTF-8.
    virtual void console(std::string_view utf8) = 0;

    // One line for the user outside the emulated screen, as UTF-8: why the program failed. The
    // process's standard error unless the host keeps it otherwise.
    virtual void error_line(std::string_view utf8) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8.size()), utf8.data());
    }

    // Sound that starts playing at `now`.
    virtual void audio(std::span<const std::int16_t> stereo, Nanos now) = 0;

    // The mouse driver moved its pointer (in half pixels, as InputEvent::x2 and y2); a window
    // moves the host cursor to match.
    virtual void pointer_moved(int x2, int y2) = 0;

    // A file the program wrote is complete under this name in the current directory: closed
    // after writing, or put in place whole. Temporary files that are yet to take their name are
    // not reported. A host that keeps files elsewhere (a browser's storage) takes them from here.
    virtual void file_finished(std::string_view /*name*/) {}
};

} // namespace zq::host
