#include "platform/pc.h"

namespace zq {

Pc::Pc(const MachineConfig& config, host::Host& host, const TextFont& text_font)
    : machine_(config, host), vga_(machine_, text_font), video_bios_(machine_, vga_),
      keyboard_(machine_), mouse_(machine_), dos_(machine_, video_bios_, keyboard_),
      xms_(machine_, dos_.arena(), vga_), svga_(machine_, vga_, video_bios_), timer_(machine_) {
    machine_.attach_display(vga_);
    machine_.attach_input(keyboard_);
    machine_.attach_input(mouse_);
}

std::uint8_t Pc::in(std::uint16_t port) {
    if (port == keyboard_data_port) return keyboard_.read_port();
    return vga_.in(port);
}

void Pc::out(std::uint16_t port, std::uint8_t value) {
    vga_.out(port, value);
}

} // namespace zq
