/*
 * Answers the INT 10h calls by programming a Vga and keeping the text cursor, which lives here and
 * not in the Vga. Successful mode sets, whichever call they come through, end in apply_mode, which
 * clears the VESA mode number and homes the cursor. Single characters and strings share
 * put_teletype for drawing and cursor movement, then go to mirror for the console. Refused calls
 * still charge emulated time.
 */
#include "platform/video_bios.h"

#include "data/codepage.h"
#include "platform/detail/costs.h"
#include "platform/detail/display_cards.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zq {

namespace {

constexpr std::uint8_t bell = 0x07;
constexpr std::uint8_t backspace = 0x08;
constexpr std::uint8_t line_feed = 0x0A;
constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint16_t cursor_shape = 0x0607;
constexpr std::uint16_t vesa_no_clear = 0x8000;

struct StandardMode {
    std::uint8_t number;
    const VideoMode* mode;
};
constexpr std::array<StandardMode, 3> standard_modes = {{
    {0x03, &text_80x25},
    {0x12, &planar_640x480},
    {0x13, &linear_320x200},
}};

// The table is searched first; other numbers count only if is_card_bios_mode accepts them. Card
// modes share one layout, and the number is overwritten so that mode().number later reports the
// one asked for.
std::optional<VideoMode> bios_mode(std::uint8_t number) {
    for (const auto& m : standard_modes)
        if (m.number == number) return *m.mode;
    if (!is_card_bios_mode(number)) return std::nullopt;
    VideoMode mode = linear_640x480;
    mode.number = number;
    return mode;
}

std::optional<VideoMode> vesa_mode(std::uint16_t number) {
    if (number == linear_640x400.number) return linear_640x400;
    if (number == linear_640x480.number) return linear_640x480;
    return std::nullopt;
}

// Stores the low byte first, as the PC does: A000h at 08h becomes 00h at 08h and A0h at 09h.
void put_word(std::span<std::uint8_t, 256> block, std::size_t at, std::uint16_t value) {
    block[at] = static_cast<std::uint8_t>(value);
    block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool is_control(std::uint8_t c) {
    return c == bell || c == backspace || c == line_feed || c == carriage_return;
}

} // namespace

VideoBios::VideoBios(Machine& machine, Vga& vga) : machine_(machine), vga_(vga) {}

// Zeroes vesa_mode_ on every mode set, so vesa_set_mode has to store its number after this
// returns, not before.
void VideoBios::apply_mode(const VideoMode& mode, bool clear) {
    machine_.work(costs::mode_set);
    vga_.program_mode(mode, clear);
    // The screen starts afresh; so does the console's line.
    if (mirror_line_open_) mirror(line_feed);
    row_ = 0;
    column_ = 0;
    vesa_mode_ = 0;
}

void VideoBios::set_mode(std::uint8_t al) {
    // Bit 7 is a flag, not part of the number: 93h selects mode 13h and leaves display memory
    // alone.
    const auto mode = bios_mode(al & 0x7F);
    if (!mode) { // a mode this BIOS lacks: nothing changes
        machine_.work(costs::bios_call);
        return;
    }
    apply_mode(*mode, (al & 0x80) == 0);
}

DisplayCombination VideoBios::display_combination() {
    machine_.work(costs::bios_call);
    if (!machine_.config().vga_bios) return {0x00, 0x0000}; // AL of AX=1A00h, unchanged
    return {0x1A, 0x0008};                                  // colour VGA active, none inactive
}

std::uint8_t VideoBios::refresh_control(std::uint8_t al) {
    machine_.work(costs::bios_call);
    if (!machine_.config().vga_bios || al > 1) return al;
    vga_.set_refresh(al == 0);
    return 0x12;
}

void VideoBios::set_cursor(std::uint8_t row, std::uint8_t column) {
    machine_.work(costs::bios_call);
    // Positions past the edge are pulled back to the last cell, so row 30 in a 25-row mode becomes
    // 24. The drawing code relies on row_ and column_ naming a cell of the current mode.
    row_ = std::min<int>(row, vga_.mode().text_rows - 1);
    column_ = std::min<int>(column, vga_.mode().text_columns - 1);
}

CursorPosition VideoBios::cursor() {
    machine_.work(costs::bios_call);
    return {static_cast<std::uint8_t>(row_), static_cast<std::uint8_t>(column_), cursor_shape};
}

void VideoBios::teletype(std::uint8_t character, std::uint8_t colour) {
    machine_.work(costs::bios_character);
    put_teletype(character, colour, true);
    mirror(character);
}

void VideoBios::write_string(std::uint8_t al, std::uint8_t bl, std::uint8_t row,
                             std::uint8_t column, std::span<const std::uint8_t> text) {
    machine_.work(costs::bios_call);
    const int saved_row = row_;
    const int saved_column = column_;
    row_ = std::min<int>(row, vga_.mode().text_rows - 1);
    column_ = std::min<int>(column, vga_.mode().text_columns - 1);
    const bool pairs = (al & 0x02) != 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t c = text[i];
        // In pair mode ++i consumes the attribute too, so the loop takes two bytes a turn. With an
        // odd length the last character has no partner and falls back to BL: five bytes give two
        // pairs and one character in BL.
        const std::uint8_t attribute = pairs && i + 1 < text.size() ? text[++i] : bl;
        machine_.work(costs::bios_character);
        put_teletype(c, attribute, false);
        mirror(c);
    }
    // Without bit 0 the cursor returns to the screen position it had before the call; lines
    // scrolled meanwhile are not scrolled back.
    if ((al & 0x01) == 0) {
        row_ = saved_row;
        column_ = saved_column;
    }
}

void VideoBios::put_teletype(std::uint8_t character, std::uint8_t attribute, bool keep_attribute) {
    switch (character) {
    case bell:
        return;
    case backspace:
        if (column_ > 0) --column_;
        return;
    case line_feed:
        advance_line();
        return;
    case carriage_return:
        column_ = 0;
        return;
    default:
        break;
    }
    // The teletype in text mode keeps the cell's attribute; elsewhere it draws in the colour.
    const bool text = vga_.mode().layout == ModeLayout::Text;
    const std::uint8_t a = text && keep_attribute ? vga_.attribute_at(row_, column_) : attribute;
    vga_.put_character(row_, column_, character, a);
    // Wraps at once, not at the next character, so column_ stays a valid index: after column 79 of
    // 80 it is 0 and the line advances, scrolling if this was the bottom row.
    if (++column_ >= vga_.mode().text_columns) {
        column_ = 0;
        advance_line();
    }
}

void VideoBios::advance_line() {
    if (row_ + 1 < vga_.mode().text_rows) {
        ++row_;
        return;
    }
    // Scrolling fills the new line with the attribute under the cursor (text) or black.
    const bool text = vga_.mode().layout == ModeLayout::Text;
    // The attribute is read before the grid moves. After a wrap column_ is already 0, so it comes
    // from the first cell of the bottom row.
    vga_.scroll_text_up(text ? vga_.attribute_at(row_, column_) : 0);
}

// Follows the text, not the screen: cursor positions, colours and wraps do not reach the console.
// mirror_line_open_ lets apply_mode end a half-written line.
void VideoBios::mirror(std::uint8_t character) {
    if (character == line_feed) {
        machine_.host().console("\n");
        mirror_line_open_ = false;
        return;
    }
    // CR comes with LF in DOS texts; dropping it keeps the console's lines clean.
    if (character == 0 || is_control(character)) return;
    machine_.host().console(byte_to_utf8(character, CodePage::Cp437));
    mirror_line_open_ = true;
}

std::uint32_t VideoBios::vesa_granularity() const {
    // At least 1 KB, because vesa_window_control divides by the result.
    return static_cast<std::uint32_t>(
               std::max<std::uint16_t>(machine_.config().vesa_window_granularity_kb, 1)) *
           1024u;
}

std::uint16_t VideoBios::vesa_mode_information(std::uint16_t mode,
                                               std::span<std::uint8_t, 256> block) {
    machine_.work(costs::bios_call);
    // The caller's AX comes back unchanged, as when no VESA BIOS answers the call; the other VESA
    // functions do likewise.
    if (!vesa_present()) return 0x4F01;
    const auto info = vesa_mode(mode & 0x1FF);
    if (!info) return vesa_failed;
    // Fields not set below must read as zero, whatever the caller's block held.
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    put_word(block, 0x00, 0x001B); // supported, extended information, colour, graphics
    block[0x02] = machine_.config().vesa_window_a_attributes;
    block[0x03] = 0x00; // no window B
    put_word(block, 0x04, static_cast<std::uint16_t>(vesa_granularity() / 1024));
    put_word(block, 0x06, Vga::window_size / 1024);
    put_word(block, 0x08, 0xA000);
    put_word(block, 0x10, static_cast<std::uint16_t>(info->width)); // bytes per scan line
    put_word(block, 0x12, static_cast<std::uint16_t>(info->width));
    put_word(block, 0x14, static_cast<std::uint16_t>(info->height));
    block[0x16] = 8; // character cell
    block[0x17] = 16;
    block[0x18] = 1; // memory planes
    block[0x19] = 8; // bits per pixel
    block[0x1A] = 1; // banks
    block[0x1B] = 4; // packed pixel
    const auto picture = static_cast<std::uint32_t>(info->width * info->height);
    // Whole pictures that fit in display memory, less the one shown: 640 by 480 takes 307200
    // bytes, 1048576 / 307200 gives 3, so 2 is stored.
    block[0x1D] = static_cast<std::uint8_t>(Vga::memory_size / picture - 1); // extra pages
    block[0x1E] = 1;
    return vesa_ok;
}

std::uint16_t VideoBios::vesa_set_mode(std::uint16_t bx) {
    if (!vesa_present()) {
        machine_.work(costs::bios_call);
        return 0x4F02;
    }
    const std::uint16_t number = bx & 0x1FF;
    const bool clear = (bx & vesa_no_clear) == 0;
    // Numbers below 100h are BIOS modes. Here only bit 15 of BX decides about clearing; bit 7
    // stays part of the number.
    if (number < 0x100) {
        const auto mode = bios_mode(static_cast<std::uint8_t>(number));
        if (!mode) {
            machine_.work(costs::bios_call);
            return vesa_failed;
        }
        apply_mode(*mode, clear);
        return vesa_ok;
    }
    const auto mode = vesa_mode(number);
    if (!mode) {
        machine_.work(costs::bios_call);
        return vesa_failed;
    }
    apply_mode(*mode, clear);
    vesa_mode_ = number;
    return vesa_ok;
}

VesaCurrentMode VideoBios::vesa_current_mode() {
    machine_.work(costs::bios_call);
    if (!vesa_present()) return {0x4F03, 0};
    return {vesa_ok, vesa_mode_ != 0 ? vesa_mode_ : vga_.mode().number};
}

VesaWindow VideoBios::vesa_window_control(std::uint8_t bh, std::uint8_t bl, std::uint16_t dx) {
    machine_.work(costs::bios_call);
    if (!vesa_present()) return {0x4F05, dx};
    if (bl != 0) return {vesa_failed, dx}; // only window A exists
    const std::uint32_t granularity = vesa_granularity();
    if (bh == 0) {
        // DX counts granules: with 64 KB granularity DX=3 puts the window at byte 196608. The get
        // below divides by the same value, so it returns the DX that was set.
        vga_.set_window_base(static_cast<std::uint32_t>(dx) * granularity);
        return {vesa_ok, dx};
    }
    if (bh == 1) return {vesa_ok, static_cast<std::uint16_t>(vga_.window_base() / granularity)};
    return {vesa_failed, dx};
}

void VideoBios::video7_set_mode(std::uint8_t bl) {
    constexpr std::uint8_t video7_640x480x256 = 0x67;
    if (bl == video7_640x480x256) {
        VideoMode mode = linear_640x480;
        mode.number = bl;
        apply_mode(mode, true);
        return;
    }
    set_mode(bl); // the standard modes go through the card's extended call as well
}

} // namespace zq
