#pragma once
// The emulated PC: the machine's clock and every service the program calls, wired together.
// Each Pc is a machine of its own; any number of them can exist in one process.
#include "data/fonts.h"
#include "host/host.h"
#include "platform/detail/machine.h"
#include "platform/dos.h"
#include "platform/goldplay.h"
#include "platform/gus.h"
#include "platform/keyboard.h"
#include "platform/machine_config.h"
#include "platform/mouse.h"
#include "platform/svga.h"
#include "platform/timer.h"
#include "platform/vga.h"
#include "platform/video_bios.h"
#include "platform/xms.h"

#include <cstdint>
#include <memory>

namespace zq {

class MemoryArena;

class Pc {
  public:
    // Switched on in text mode 03h, as the BIOS leaves it. `text_font` is the VGA's 8×16 font.
    Pc(const MachineConfig& config, host::Host& host, const TextFont& text_font = text_mode_font);
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // The machine's insides, for tests and hosts; program code goes through the services.
    Machine& machine() { return machine_; }
    const MemoryArena& arena() const { return *arena_; }

    // Emulated time since the machine was switched on.
    Nanos now() const { return machine_.now(); }
    Vga& vga() { return vga_; }
    VideoBios& video_bios() { return video_bios_; }
    Keyboard& keyboard() { return keyboard_; }
    Mouse& mouse() { return mouse_; }
    Dos& dos() { return dos_; }
    Xms& xms() { return xms_; }
    Svga& svga() { return svga_; }
    Timer& timer() { return timer_; }
    GoldPlay& goldplay() { return goldplay_; }
    Gus& gus() { return gus_; }

    // IN and OUT: the keyboard controller's port and the VGA's.
    std::uint8_t in(std::uint16_t port);
    void out(std::uint16_t port, std::uint8_t value);

  private:
    Machine machine_;
    std::unique_ptr<MemoryArena> arena_;
    Vga vga_;
    VideoBios video_bios_;
    Keyboard keyboard_;
    Mouse mouse_;
    Dos dos_;
    Xms xms_;
    Svga svga_;
    Timer timer_;
    GoldPlay goldplay_;
    Gus gus_;
};

} // namespace zq
