/*
 * Answers chip probes from the configuration and performs mode setting and bank switching for a
 * chosen card type. The type indexes a table that says which BIOS call sets the mode and how banks
 * are switched. For VESA cards set_mode() must come before set_bank(), because it learns the unit
 * in which window positions are counted.
 */
#include "platform/svga.h"

#include "platform/detail/costs.h"

#include <array>
#include <stdexcept>
#include <string>

namespace zq {

Svga::Svga(Machine& machine, Vga& vga, VideoBios& bios)
    : machine_(machine), vga_(vga), bios_(bios) {}

bool Svga::probe(SvgaChip chip) {
    machine_.work(costs::chip_probe);
    return machine_.config().svga_chip == chip;
}

bool Svga::probe_trident() {
    return probe(SvgaChip::Trident);
}
bool Svga::probe_paradise() {
    return probe(SvgaChip::Paradise);
}
bool Svga::probe_ahead() {
    return probe(SvgaChip::Ahead);
}
bool Svga::probe_realtek() {
    return probe(SvgaChip::Realtek);
}

// One probe's cost covers both Tseng chips.
SvgaChip Svga::probe_tseng() {
    machine_.work(costs::chip_probe);
    const SvgaChip chip = machine_.config().svga_chip;
    return chip == SvgaChip::TsengEt4000 || chip == SvgaChip::TsengEt3000 ? chip : SvgaChip::None;
}

// Each miss costs a probe's time, so a machine without any of these chips pays for all five.
SvgaChip Svga::detect() {
    if (probe_trident()) return SvgaChip::Trident;
    if (probe_paradise()) return SvgaChip::Paradise;
    if (probe_ahead()) return SvgaChip::Ahead;
    if (const SvgaChip tseng = probe_tseng(); tseng != SvgaChip::None) return tseng;
    if (probe_realtek()) return SvgaChip::Realtek;
    return SvgaChip::None;
}

void Svga::choose_card(int card_type) {
    // This check keeps the index into card_modes valid for the other methods.
    if (card_type < 0 || card_type >= card_type_count)
        throw std::out_of_range("display card type out of range: " + std::to_string(card_type));
    card_type_ = card_type;
}

void Svga::set_mode() {
    const CardMode& card = card_modes[card_type_];
    switch (card.mode_call) {
    case ModeCall::Bios:
        bios_.set_mode(static_cast<std::uint8_t>(card.mode));
        break;
    case ModeCall::Video7:
        bios_.video7_set_mode(static_cast<std::uint8_t>(card.mode));
        break;
    case ModeCall::Vesa: {
        bios_.vesa_set_mode(card.mode);
        // The window granularity decides the unit of every later bank switch.
        std::array<std::uint8_t, 256> info{};
        // If the call fails, the granularity known before stays in use.
        if (bios_.vesa_mode_information(card.mode, info) == vesa_ok) {
            // The granularity is a little-endian word in KB at offset 4: bytes 16 and 0 give 16
            // KB. Zero is replaced by the window size, as set_bank() divides by this value.
            const std::uint32_t kb = info[4] | info[5] << 8;
            vesa_granularity_ = kb == 0 ? Vga::window_size : kb * 1024;
        }
        break;
    }
    }
}

void Svga::set_bank(std::uint8_t bank) {
    const CardMode& card = card_modes[card_type_];
    const std::uint32_t address = static_cast<std::uint32_t>(bank) * Vga::window_size;
    if (card.bank_call == BankCall::Vesa) {
        // Bank 3 starts at byte 196,608, which is window position 12 at a granularity of 16 KB.
        bios_.vesa_window_control(0, 0, static_cast<std::uint16_t>(address / vesa_granularity_));
        return;
    }
    // For the other cards the port writes exist only as time charged; the window base is moved
    // directly.
    machine_.work(costs::port_access * card.bank_port_writes);
    vga_.set_window_base(address);
}

} // namespace zq
