#pragma once
// The VGA: 1 MB of display memory seen through a 64 KB window at A000:0000, the colour DAC behind
// ports 3C7h, 3C8h and 3C9h, the input status port 3DAh with its retrace bit, the text cells of
// the text modes, and the picture that the host shows.
#include "platform/detail/machine.h"
#include "platform/detail/standard_palettes.h"
#include "platform/detail/video_modes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zq {

inline constexpr std::uint16_t dac_read_index_port = 0x3C7;  // read: the DAC state
inline constexpr std::uint16_t dac_write_index_port = 0x3C8; // read: the write index
inline constexpr std::uint16_t dac_data_port = 0x3C9;
inline constexpr std::uint16_t input_status_port = 0x3DA;
inline constexpr std::uint8_t vertical_retrace_bit = 0x08;

using TextFont = std::array<std::uint8_t, 4096>; // 256 glyphs of 16 rows, bit 7 leftmost

class Vga final : public RetraceSource {
  public:
    static constexpr std::uint32_t memory_size = 1u << 20;
    static constexpr std::uint32_t window_size = 1u << 16;
    static constexpr int max_text_rows = 30;
    static constexpr int max_text_columns = 80;

    Vga(Machine& machine, const TextFont& font);

    // The display window at A000:0000. A part of the window past the end of display memory
    // drops writes and reads as FFh.
    std::uint8_t read_window(std::uint16_t offset) const {
        const std::uint32_t a = window_base_ + offset;
        return a < memory_size ? memory_[a] : 0xFF;
    }
    void write_window(std::uint16_t offset, std::uint8_t value) {
        const std::uint32_t a = window_base_ + offset;
        if (a < memory_size) memory_[a] = value;
        changed_ = true;
    }
    // Bulk copies within the window, starting at `offset`; the caller keeps them inside it.
    void read_window(std::uint16_t offset, std::span<std::uint8_t> out) const;
    void write_window(std::uint16_t offset, std::span<const std::uint8_t> in);

    // The bank registers: which byte of display memory the window starts at.
    void set_window_base(std::uint32_t address) { window_base_ = address; }
    std::uint32_t window_base() const { return window_base_; }

    // Port I/O, each access costing emulated time; 3DAh reads are polls.
    void out(std::uint16_t port, std::uint8_t value);
    std::uint8_t in(std::uint16_t port);

    // What a BIOS mode set does to the hardware: the mode's timing and layout, display memory
    // cleared (unless `clear` is false), the standard colours, bank 0, the DAC indexes reset and
    // the display shown.
    void program_mode(const VideoMode& mode, bool clear);
    const VideoMode& mode() const { return mode_; }

    // Video refresh on or off (off: the monitor shows black; memory stays writable).
    void set_refresh(bool on);
    bool refresh_on() const { return refresh_on_; }

    // Text cells of the text modes (character and attribute), and BIOS text in the others.
    void put_character(int row, int column, std::uint8_t character, std::uint8_t attribute);
    std::uint8_t attribute_at(int row, int column) const;
    std::uint8_t character_at(int row, int column) const;
    // Moves the text grid up by one row; the new bottom row is blank in `attribute`.
    void scroll_text_up(std::uint8_t attribute);

    // The DAC's contents and indexes, as the hardware holds them.
    const DacTable& dac() const { return dac_; }
    std::uint8_t dac_write_index() const { return write_index_; }
    std::uint8_t dac_read_index() const { return read_index_; }
    std::span<const std::uint8_t> memory() const { return memory_; }

    bool in_retrace(Nanos t) const;
    Nanos frame_period() const;

    // The picture as the monitor shows it now.
    host::Frame frame() const;

    // RetraceSource
    Nanos next_retrace_edge(Nanos now) const override;
    Nanos next_retrace_start(Nanos now) const override;
    bool picture_changed() const override { return changed_; }
    void present(Nanos now) override;

  private:
    void render_text(host::Frame& frame) const;
    void render_planar(host::Frame& frame) const;
    void render_linear(host::Frame& frame) const;
    void draw_glyph_in_memory(int row, int column, std::uint8_t character, std::uint8_t colour);
    Nanos retrace_length() const;

    Machine& machine_;
    TextFont font_;
    std::vector<std::uint8_t> memory_ = std::vector<std::uint8_t>(memory_size);
    std::uint32_t window_base_ = 0;
    VideoMode mode_ = text_80x25;
    bool refresh_on_ = true;
    bool changed_ = true;

    DacTable dac_{};
    std::uint8_t write_index_ = 0;
    std::uint8_t read_index_ = 0;
    std::uint8_t component_ = 0; // which of red, green, blue the next data access is
    bool reading_ = false;       // the DAC state: last index set was the read index
    std::array<std::uint8_t, 16> attribute_palette_ = ega_attribute_palette;

    // Character (low byte) and attribute (high byte) of each cell, row after row.
    std::array<std::uint16_t, max_text_rows * max_text_columns> cells_{};
};

} // namespace zq
