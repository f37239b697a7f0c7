/*
 * Shows the menu for picking a display card and stores the answer. choose_display_card sets the
 * menu's mode, prints what was detected and the card list, waits for a key, and keeps the card
 * type with its mode number in display_card_. Coloured text goes through the BIOS at the cursor,
 * other text through DOS.
 */
#include "screen/card_menu_texts.h"
#include "screen/screen.h"

#include <algorithm>
#include <optional>

namespace zq {

namespace {
constexpr std::uint8_t menu_mode = 0x12;
constexpr std::uint8_t text_mode = 0x03;
constexpr std::uint8_t vesa_signature = 0x4F;
constexpr std::uint8_t move_cursor = 0x01;

template <std::size_t N>
std::span<const std::uint8_t> bytes_of(const CodedText<N>& text) {
    return {text.data(), text.size};
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The card type a key picks: "0"-"9" are 0-9, "A"-"L" and "a"-"l" are 10-21.
std::optional<std::uint8_t> card_type_of(std::uint8_t key) {
    if (key >= '0' && key <= '9') return static_cast<std::uint8_t>(key - '0');
    if (key >= 'A' && key <= 'L') return static_cast<std::uint8_t>(key - 'A' + 10);
    if (key >= 'a' && key <= 'l') return static_cast<std::uint8_t>(key - 'a' + 10);
    return std::nullopt;
}
} // namespace

// Reading the cursor and then writing with AL=1 makes successive texts follow one another, since
// the cursor is left after the last character.
void Screen::write_at_cursor(std::uint8_t colour, std::span<const std::uint8_t> text) {
    const CursorPosition at = pc_.video_bios().cursor();
    pc_.video_bios().write_string(move_cursor, colour, at.row, at.column, text);
}

void Screen::write_through_dos(std::span<const std::uint8_t> text) {
    pc_.dos().write_string(text);
}

// Informs only: nothing found here preselects a card.
// Kept from the original: the detection only informs; every card works.
void Screen::show_detection() {
    using namespace card_menu;
    write_at_cursor(cyan, bytes_of(detected));
    const SvgaChip chip = pc_.svga().detect();
    const auto named = std::find_if(chip_names.begin(), chip_names.end(),
                                    [chip](const ChipName& name) { return name.chip == chip; });
    if (named != chip_names.end()) write_through_dos(bytes_of(named->name));

    // AL is 4Fh only when a VESA BIOS answered; without one AX comes back as 4F03h, whose low byte
    // is 03h.
    if (static_cast<std::uint8_t>(pc_.video_bios().vesa_current_mode().ax) != vesa_signature) {
        write_through_dos(bytes_of(unknown_svga));
        return;
    }
    write_through_dos(bytes_of(vesa_compatible));
    // Starts as zeros, and a refused mode leaves it so; otherwise byte 2 holds the window A
    // attributes.
    std::array<std::uint8_t, 256> information{};
    pc_.video_bios().vesa_mode_information(probed_vesa_mode, information);
    if (information[2] != usable_window_a) write_at_cursor(red, bytes_of(window_a_warning));
}

// Keys that pick no card are ignored and the loop waits again. Escape gives back the held
// resources and restores text mode before the program ends.
std::uint8_t Screen::read_card_key(HeldResources& held) {
    for (;;) {
        const std::uint8_t key = pc_.dos().read_key_without_echo();
        if (const auto type = card_type_of(key)) return *type;
        if (key == card_menu::escape) {
            held.release_held();
            pc_.video_bios().set_mode(text_mode);
            pc_.dos().terminate(0);
        }
    }
}

void Screen::choose_display_card(HeldResources& held) {
    using namespace card_menu;
    // Has to come first: the mode set clears the screen and homes the cursor, where the first text
    // is then written.
    pc_.video_bios().set_mode(menu_mode);
    show_detection();
    write_at_cursor(cyan, bytes_of(choose_heading));
    write_through_dos({card_list.bytes.data(), card_list.size});

    const std::uint8_t type = read_card_key(held);
    pc_.svga().choose_card(type);
    display_card_ = {type, pc_.svga().mode_number()};
}

} // namespace zq
