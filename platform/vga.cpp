/*
 * Emulates the display: memory behind a movable window, character cells, the DAC's colours and the
 * retrace timing, all turned into frames for the host. Text and planar modes draw from the cells
 * and linear modes from display memory, so put_character() and scroll_text_up() choose their
 * target by the mode's layout. Changes to the picture set changed_, and present() clears it after
 * handing a frame over. Retrace is computed from emulated time alone, with no stored state.
 */
#include "platform/vga.h"

#include "platform/detail/costs.h"

#include <algorithm>
#include <cstring>

namespace zq {

namespace {
constexpr int glyph_height = 16;
constexpr std::uint16_t blank_cell = 0x0720; // a space in light grey on black

// Scales 0 to 63 up to 0 to 255, with 31 added to round to the nearest: 32 gives 8191 / 63 = 130,
// and 63 gives 255.
std::uint8_t shown_level(std::uint8_t component) {
    return static_cast<std::uint8_t>((component * 255 + 31) / 63);
}

// The ninth column of a cell repeats the eighth for the line-drawing characters only.
bool repeats_eighth_column(std::uint8_t character) {
    return character >= 0xC0 && character <= 0xDF;
}
} // namespace

Vga::Vga(Machine& machine, const TextFont& font) : machine_(machine), font_(font) {
    program_mode(text_80x25, true);
}

void Vga::read_window(std::uint16_t offset, std::span<std::uint8_t> out) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t a = window_base_ + offset + static_cast<std::uint32_t>(i);
        // Addresses past the end of display memory read as 0xFF.
        out[i] = a < memory_size ? memory_[a] : 0xFF;
    }
}

void Vga::write_window(std::uint16_t offset, std::span<const std::uint8_t> in) {
    const std::uint32_t start = window_base_ + offset;
    if (start < memory_size) {
        // Bytes that would land past the end of memory are dropped, not wrapped round to its
        // start.
        const std::size_t n = std::min<std::size_t>(in.size(), memory_size - start);
        std::memcpy(memory_.data() + start, in.data(), n);
    }
    changed_ = true;
}

void Vga::out(std::uint16_t port, std::uint8_t value) {
    machine_.work(costs::port_access);
    switch (port) {
    case dac_read_index_port:
        read_index_ = value;
        // Reads and writes share one component counter, so setting either index starts again at
        // red and abandons a half-finished colour.
        component_ = 0;
        reading_ = true;
        break;
    case dac_write_index_port:
        write_index_ = value;
        component_ = 0;
        reading_ = false;
        break;
    case dac_data_port:
        // The DAC keeps six bits per component. After index 5 is written, three data bytes fill
        // entries 15, 16 and 17, and the next one starts colour 6 at entry 18.
        dac_[write_index_ * 3u + component_] = value & 0x3F;
        changed_ = true;
        if (++component_ == 3) {
            component_ = 0;
            ++write_index_;
        }
        break;
    default: // the other registers are left as the BIOS programmed them
        break;
    }
}

std::uint8_t Vga::in(std::uint16_t port) {
    switch (port) {
    case input_status_port: {
        // Bit 0 (display disabled) is on whenever bit 3 is; horizontal blanking is not modelled.
        const std::uint8_t status = in_retrace(machine_.now()) ? 0x09 : 0x00;
        // The status is passed as the polled value, so a loop waiting for the retrace shows up as
        // repeated reads of the same value.
        machine_.poll(PollKind::Retrace, status, costs::port_access);
        return status;
    }
    case dac_read_index_port:
        machine_.work(costs::port_access);
        // Tells which index was set last: 3 for reading, 0 for writing.
        return reading_ ? 0x03 : 0x00;
    case dac_write_index_port:
        machine_.work(costs::port_access);
        return write_index_;
    case dac_data_port: {
        machine_.work(costs::port_access);
        const std::uint8_t v = dac_[read_index_ * 3u + component_];
        if (++component_ == 3) {
            component_ = 0;
            ++read_index_;
        }
        return v;
    }
    default:
        machine_.work(costs::port_access);
        return 0xFF;
    }
}

// Without clear, memory and cells survive, but the palette, window base and DAC position are reset
// all the same, so colours the program loaded are lost.
void Vga::program_mode(const VideoMode& mode, bool clear) {
    mode_ = mode;
    if (clear) {
        std::fill(memory_.begin(), memory_.end(), std::uint8_t{0});
        // Outside text layout a blank cell is a space with attribute 0.
        cells_.fill(mode.layout == ModeLayout::Text ? blank_cell : std::uint16_t{0x0020});
    }
    dac_ = mode.vga_palette ? vga_default_colours : ega_colours;
    attribute_palette_ = ega_attribute_palette;
    window_base_ = 0;
    write_index_ = 0;
    read_index_ = 0;
    component_ = 0;
    reading_ = false;
    refresh_on_ = true;
    changed_ = true;
}

void Vga::set_refresh(bool on) {
    // Only a real switch marks the picture as changed; repeating the current state does not.
    if (on != refresh_on_) changed_ = true;
    refresh_on_ = on;
}

void Vga::put_character(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    // Positions outside the mode's text area are ignored, which also keeps the writes below in
    // bounds.
    if (row < 0 || row >= mode_.text_rows || column < 0 || column >= mode_.text_columns) return;
    changed_ = true;
    if (mode_.layout == ModeLayout::Linear) {
        draw_glyph_in_memory(row, column, character, attribute);
        return;
    }
    // Rows lie max_text_columns apart whatever the mode's own width, and scrolling and the readers
    // count on the same spacing.
    cells_[row * max_text_columns + column] =
        static_cast<std::uint16_t>(character | (attribute << 8));
}

std::uint8_t Vga::attribute_at(int row, int column) const {
    return static_cast<std::uint8_t>(cells_[row * max_text_columns + column] >> 8);
}

std::uint8_t Vga::character_at(int row, int column) const {
    return static_cast<std::uint8_t>(cells_[row * max_text_columns + column]);
}

void Vga::scroll_text_up(std::uint8_t attribute) {
    changed_ = true;
    const int rows = mode_.text_rows;
    if (mode_.layout == ModeLayout::Linear) {
        // A text row is 16 scan lines: 10,240 bytes at a width of 640.
        const std::size_t row_bytes = static_cast<std::size_t>(mode_.width) * glyph_height;
        const std::size_t kept = row_bytes * (rows - 1);
        // Source and destination overlap, so this has to be memmove.
        std::memmove(memory_.data(), memory_.data() + row_bytes, kept);
        // In linear modes the attribute is used as the colour number that fills the freed bottom
        // row.
        std::fill_n(memory_.begin() + static_cast<std::ptrdiff_t>(kept), row_bytes, attribute);
        machine_.work(static_cast<Nanos>(kept) * costs::display_byte);
        return;
    }
    auto first = cells_.begin();
    // A forward copy is right for this overlap because the destination starts before the source.
    std::copy(first + max_text_columns, first + rows * max_text_columns, first);
    std::fill(first + (rows - 1) * max_text_columns, first + rows * max_text_columns,
              static_cast<std::uint16_t>(0x20 | (attribute << 8)));
}

void Vga::draw_glyph_in_memory(int row, int column, std::uint8_t character, std::uint8_t colour) {
    for (int y = 0; y < glyph_height; ++y) {
        // Each glyph has 16 bytes, one per line: character 65 starts at byte 1040. Bit 7 is the
        // leftmost pixel.
        const std::uint8_t bits = font_[character * glyph_height + y];
        const std::size_t line = static_cast<std::size_t>(row * glyph_height + y) * mode_.width;
        // Clear bits write colour 0, so a glyph replaces what was under it.
        for (int x = 0; x < 8; ++x)
            memory_[line + column * 8 + x] = (bits & (0x80 >> x)) ? colour : 0;
    }
}

Nanos Vga::frame_period() const {
    return host::seconds / mode_.refresh_hz;
}

Nanos Vga::retrace_length() const {
    // The retrace takes its share of the frame's scan lines.
    return frame_period() * retrace_lines / mode_.scan_lines;
}

bool Vga::in_retrace(Nanos t) const {
    // Frames are counted from time 0 and each one opens with its retrace.
    return t % frame_period() < retrace_length();
}

Nanos Vga::next_retrace_edge(Nanos now) const {
    const Nanos period = frame_period();
    const Nanos start = now - now % period;
    // Inside the retrace the next edge is its end, otherwise the next frame's start. With a period
    // of 16 and a length of 1, time 32 gives 33, and time 33 gives 48.
    return now - start < retrace_length() ? start + retrace_length() : start + period;
}

Nanos Vga::next_retrace_start(Nanos now) const {
    const Nanos period = frame_period();
    // The result is later than now even when a retrace starts at this moment: with a period of 16,
    // time 32 gives 48.
    return (now / period + 1) * period;
}

void Vga::present(Nanos now) {
    machine_.host().present(frame(), now);
    changed_ = false;
}

host::Frame Vga::frame() const {
    host::Frame f;
    f.width = mode_.width;
    f.height = mode_.height;
    f.video_mode = mode_.number;
    // Refresh switched off only marks the frame as blank; its pixels are still drawn.
    f.blank = !refresh_on_;
    f.pixels.resize(static_cast<std::size_t>(f.width) * f.height);
    for (std::size_t i = 0; i < dac_.size(); ++i) f.colours[i] = shown_level(dac_[i]);
    switch (mode_.layout) {
    case ModeLayout::Text:
        render_text(f);
        break;
    case ModeLayout::PlanarText:
        render_planar(f);
        break;
    case ModeLayout::Linear:
        render_linear(f);
        break;
    }
    return f;
}

// Cells are nine pixels wide here. Attribute 0x1F takes its foreground from palette entry 15 and
// its background from entry 1; bit 7 is not used.
void Vga::render_text(host::Frame& f) const {
    constexpr int cell_width = 9;
    for (int row = 0; row < mode_.text_rows; ++row) {
        for (int column = 0; column < mode_.text_columns; ++column) {
            const std::uint8_t ch = character_at(row, column);
            const std::uint8_t attr = attribute_at(row, column);
            const std::uint8_t fg = attribute_palette_[attr & 0x0F];
            const std::uint8_t bg = attribute_palette_[(attr >> 4) & 0x07];
            for (int y = 0; y < glyph_height; ++y) {
                const std::uint8_t bits = font_[ch * glyph_height + y];
                // Bit 0 is the eighth column, so the ninth is lit only when that one is.
                const bool ninth = repeats_eighth_column(ch) && (bits & 1);
                std::uint8_t* out =
                    &f.pixels[static_cast<std::size_t>(row * glyph_height + y) * f.width +
                              column * cell_width];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
                out[8] = ninth ? fg : bg;
            }
        }
    }
}

// Cells are eight pixels wide, the background is palette entry 0 throughout, and the attribute's
// upper four bits have no effect.
void Vga::render_planar(host::Frame& f) const {
    const std::uint8_t bg = attribute_palette_[0];
    for (int row = 0; row < mode_.text_rows; ++row) {
        for (int column = 0; column < mode_.text_columns; ++column) {
            const std::uint8_t ch = character_at(row, column);
            const std::uint8_t fg = attribute_palette_[attribute_at(row, column) & 0x0F];
            for (int y = 0; y < glyph_height; ++y) {
                const std::uint8_t bits = font_[ch * glyph_height + y];
                std::uint8_t* out =
                    &f.pixels[static_cast<std::size_t>(row * glyph_height + y) * f.width +
                              column * 8];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    }
}

void Vga::render_linear(host::Frame& f) const {
    // The picture starts at the beginning of memory whichever bank the window shows, and each byte
    // is itself the colour number, without the attribute palette.
    std::copy_n(memory_.begin(), f.pixels.size(), f.pixels.begin());
}

} // namespace zq
