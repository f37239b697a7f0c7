/*
 * Builds the emulated PC from its parts and routes port accesses to the keyboard or the VGA.
 * Members are constructed in the order the class declares them, and services take references to
 * earlier ones, so that order matters.
 */
#include "platform/pc.h"

#include "platform/detail/memory_arena.h"

namespace zq {

Pc::Pc(const MachineConfig& config, host::Host& host, const TextFont& text_font)
    : machine_(config, host), arena_(std::make_unique<MemoryArena>()), vga_(machine_, text_font),
      video_bios_(machine_, vga_), keyboard_(machine_), mouse_(machine_),
      dos_(machine_, *arena_, video_bios_, keyboard_), xms_(machine_, *arena_, vga_),
      svga_(machine_, vga_, video_bios_), timer_(machine_),
      goldplay_(machine_, dos_, *arena_, keyboard_, video_bios_, timer_),
      gus_(machine_, dos_, *arena_, timer_) {
    machine_.attach_display(vga_);
    machine_.attach_input(keyboard_);
    machine_.attach_input(mouse_);
}

Pc::~Pc() = default;

std::uint8_t Pc::in(std::uint16_t port) {
    // Only reads of this port are diverted; writes to it go to the VGA.
    if (port == keyboard_data_port) return keyboard_.read_port();
    return vga_.in(port);
}

void Pc::out(std::uint16_t port, std::uint8_t value) {
    vga_.out(port, value);
}

} // namespace zq
