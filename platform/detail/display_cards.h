#pragma once
// The display-driver kit's card types (the keys of the card menu) and how each card family is
// put into 640×480 with 256 colours and switched between banks. Every family ends up in the same
// emulated display; what differs is the call sequence that gets it there.
#include <array>
#include <cstdint>

namespace zq {

enum class ModeCall : std::uint8_t {
    Bios,   // INT 10h AH=00h with the card's mode number in AL
    Vesa,   // INT 10h AX=4F02h with BX = the mode number
    Video7, // INT 10h AX=6F05h with BL = the mode number
};

enum class BankCall : std::uint8_t {
    Vesa,     // INT 10h AX=4F05h, in units of the window granularity from 4F01h
    Register, // the chip's own bank register(s), written through its ports
};

struct CardMode {
    std::uint16_t mode;
    ModeCall mode_call;
    BankCall bank_call;
    std::uint8_t bank_port_writes; // port accesses of one register bank switch
};

inline constexpr int card_type_count = 22;

// Indexed by card type (0–9 for the keys "0"–"9", 10–21 for "A"–"L").
inline constexpr std::array<CardMode, card_type_count> card_modes = {{
    {0x5F, ModeCall::Bios, BankCall::Register, 2},   // 0 Paradise
    {0x101, ModeCall::Vesa, BankCall::Vesa, 0},      // 1 VESA standard
    {0x5D, ModeCall::Bios, BankCall::Register, 3},   // 2 Trident 8900
    {0x2E, ModeCall::Bios, BankCall::Register, 1},   // 3 Tseng ET4000 and its boards
    {0x67, ModeCall::Video7, BankCall::Register, 4}, // 4 Video 7
    {0x62, ModeCall::Bios, BankCall::Register, 3},   // 5 ATI
    {0x61, ModeCall::Bios, BankCall::Register, 2},   // 6 Ahead A
    {0x61, ModeCall::Bios, BankCall::Register, 2},   // 7 Ahead B
    {0x2E, ModeCall::Bios, BankCall::Register, 1},   // 8 Diamond SpeedStar
    {0x2E, ModeCall::Bios, BankCall::Register, 1},   // 9 STB
    {0x5F, ModeCall::Bios, BankCall::Register, 2},   // A NCR
    {0x2E, ModeCall::Bios, BankCall::Register, 1},   // B Tseng ET3000, Genoa 5x00
    {0x30, ModeCall::Bios, BankCall::Register, 2},   // C Everex
    {0x53, ModeCall::Bios, BankCall::Register, 2},   // D Oak
    {0x79, ModeCall::Bios, BankCall::Register, 2},   // E Chips & Technologies
    {0x26, ModeCall::Bios, BankCall::Register, 2},   // F Realtek
    {0x101, ModeCall::Vesa, BankCall::Vesa, 0},      // G S3, Stealth VRAM
    {0x5F, ModeCall::Bios, BankCall::Register, 2},   // H Cirrus GD-54xx, AVGA-2, AVGA-3
    {0x2D, ModeCall::Bios, BankCall::Register, 2},   // I MX-68010
    {0x2F, ModeCall::Bios, BankCall::Register, 2},   // J Primus P-2000
    {0x5C, ModeCall::Bios, BankCall::Register, 2},   // K Avance AL-2101
    {0x32, ModeCall::Bios, BankCall::Register, 2},   // L Compaq
}};

// Whether AL of a BIOS mode set names a card's 640×480×256 mode.
constexpr bool is_card_bios_mode(std::uint8_t mode) {
    for (const auto& card : card_modes)
        if (card.mode_call == ModeCall::Bios && card.mode == mode) return true;
    return false;
}

} // namespace zq
