#pragma once
// A small program on the emulated PC that exercises what the reader will lean on: the VESA
// 640×480×256 mode, drawing through the banked window across a bank boundary, BIOS text, the
// reader's DAC fades, and a mouse click read by polling INT 33h function 3.
#include "platform/detail/machine.h"
#include "platform/dos.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "platform/video_bios.h"

namespace zq::demo {

struct Services {
    Machine& machine;
    Vga& vga;
    VideoBios& bios;
    Mouse& mouse;
    Dos& dos;
};

// Emulated times of the demo's milestones, for tests to compare between runs.
struct Timings {
    Nanos drawn = 0;    // the picture is in display memory, the DAC still black
    Nanos faded_in = 0; // the DAC shows the palette
    Nanos clicked = 0;  // the left button went up again
    Nanos faded_out = 0;
};

// Runs the demo to its end, which is DOS terminate with code 0 (a ProgramExit); `timings` is
// filled in as it goes.
[[noreturn]] void run(Services pc, Timings& timings);

} // namespace zq::demo
