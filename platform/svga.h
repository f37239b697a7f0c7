#pragma once
// The display-driver kit: it probes for the SVGA chips it knows, sets the chosen card's
// 640×480×256 mode and switches banks the way that card family does. The probes answer from the
// machine's configuration; every card type reaches the same emulated display.
#include "platform/detail/display_cards.h"
#include "platform/detail/machine.h"
#include "platform/vga.h"
#include "platform/video_bios.h"

#include <cstdint>

namespace zq {

class Svga {
  public:
    Svga(Machine& machine, Vga& vga, VideoBios& bios);

    // The kit's probes, in the order it runs them.
    bool probe_trident();
    bool probe_paradise();
    bool probe_ahead();
    SvgaChip probe_tseng(); // TsengEt4000, TsengEt3000 or None
    bool probe_realtek();
    // Runs the probes in order and stops at the first chip found.
    SvgaChip detect();

    // Keeps the card type (0–21) and its mode; throws std::out_of_range for any other.
    void choose_card(int card_type);
    int card_type() const { return card_type_; }
    std::uint16_t mode_number() const { return card_modes[card_type_].mode; }

    // The chosen card's 640×480×256 mode, set the card's way.
    void set_mode();
    // Bank `bank` (64 KB each) into the window at A000h.
    void set_bank(std::uint8_t bank);

  private:
    bool probe(SvgaChip chip);

    Machine& machine_;
    Vga& vga_;
    VideoBios& bios_;
    int card_type_ = 1;
    std::uint32_t vesa_granularity_ = Vga::window_size;
};

} // namespace zq
