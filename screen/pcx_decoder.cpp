/*
 * Turns a run-length coded picture into pixels in banked display memory and takes its colours from
 * the file's last 768 bytes. picture_write stages a chunk in the work buffer and decodes it at
 * once; the output position, an unfinished run and the last two chunk lengths stay in state_
 * between calls. The first chunk also brings the header, which may switch the video mode. The
 * palette can be fetched only after the last chunk, as it is counted back from that chunk's end.
 */
#include "screen/pcx_decoder.h"

#include "platform/vga.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zq {

namespace {
constexpr std::size_t ymax_field = 10;
constexpr std::size_t vertical_resolution_field = 14;
constexpr std::uint16_t lines_of_320x200 = 200;
constexpr std::uint16_t ymax_of_320x200 = 199;
constexpr std::uint16_t ymax_of_350_lines = 350;
constexpr std::uint8_t mode_320x200 = 0x13;

// Both top bits set mark a run and the low six bits give its length: 0xC5 followed by 0x07 stands
// for five pixels of colour 7.
constexpr std::uint8_t run_code = 0xC0;
constexpr std::uint8_t run_count_bits = 0x3F;
constexpr std::uint16_t longest_run = 63;

// Row 349, column 0, to the end of bank 4.
constexpr std::uint32_t first_cleared_address = 349u * screen_width;
constexpr std::uint32_t end_of_bank_4 = 5u * Vga::window_size;
} // namespace

PcxDecoder::PcxDecoder(Pc& pc, Screen& screen, WorkBuffer& work_buffer)
    : pc_(pc), screen_(screen), work_buffer_(work_buffer) {}

void PcxDecoder::picture_write(std::span<const std::uint8_t> chunk) {
    std::copy(chunk.begin(), chunk.end(), work_buffer_.begin() + work_data);
    // The old length is saved before it is replaced, because picture_palette may need to find the
    // end of the chunk before.
    state_.previous_chunk_length = state_.chunk_length;
    state_.chunk_length = static_cast<std::uint16_t>(chunk.size());
    decode_pcx_chunk();
}

// Header fields are little-endian words: the bytes C7 00 give 199. The first chunk has to hold the
// whole header, since decode_pcx_chunk skips its 128 bytes only there.
void PcxDecoder::handle_header() {
    const auto field = [this](std::size_t at) {
        return static_cast<std::uint16_t>(work_buffer_[work_data + at] |
                                          work_buffer_[work_data + at + 1] << 8);
    };
    const std::uint16_t ymax = field(ymax_field);
    if (field(vertical_resolution_field) == lines_of_320x200 || ymax == ymax_of_320x200) {
        pc_.video_bios().set_mode(mode_320x200);
        screen_.screen_off(); // the mode set shows the display
    } else if (ymax == ymax_of_350_lines) {
        state_.clear_below = 1;
    }
    state_.header_pending = 0;
}

void PcxDecoder::put_pixel(std::uint8_t value) {
    pc_.vga().write_window(state_.out_offset, value);
    // The 16-bit offset wraps from 65,535 to 0 exactly at the window's end, which is when the next
    // bank is due.
    if (++state_.out_offset == 0) screen_.select_bank(static_cast<std::uint8_t>(++state_.out_bank));
}

// count may be at most 63, the size of the filled array; the six count bits keep both callers
// within that. With out_offset 65,530 and count 10, the first pass writes 6 pixels, the bank
// advances, and the second writes the other 4 from offset 0.
void PcxDecoder::put_run(std::uint8_t value, std::uint16_t count) {
    std::array<std::uint8_t, longest_run> run;
    run.fill(value);
    while (count > 0) {
        // As far as the window's end at most: the pixel past it starts the next bank.
        const std::uint32_t room = Vga::window_size - state_.out_offset;
        const auto piece = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, room));
        pc_.vga().write_window(state_.out_offset, std::span(run).first(piece));
        count = static_cast<std::uint16_t>(count - piece);
        state_.out_offset = static_cast<std::uint16_t>(state_.out_offset + piece);
        if (state_.out_offset == 0)
            screen_.select_bank(static_cast<std::uint8_t>(++state_.out_bank));
    }
}

void PcxDecoder::decode_pcx_chunk() {
    const std::size_t end = work_data + state_.chunk_length;
    std::size_t at = work_data;
    if (state_.header_pending == 1) {
        handle_header();
        at += header_size;
    }
    // Comes after the header, which may have set a mode, and puts the window back on the bank
    // where the last chunk stopped.
    screen_.select_bank(static_cast<std::uint8_t>(state_.out_bank));
    // A run cut by the last chunk's end is finished first; an empty chunk leaves it waiting.
    if (state_.phase == PcxDecodeState::Phase::ValueByte && at < end) {
        put_run(work_buffer_[at++], state_.run_count);
        state_.phase = PcxDecodeState::Phase::CodeByte;
    }
    while (at < end) {
        const std::uint8_t b = work_buffer_[at++];
        if (b < run_code) {
            put_pixel(b);
            continue;
        }
        // A code of 0xC0 has a zero count and is taken as a run of one.
        const std::uint16_t count = (b & run_count_bits) != 0 ? (b & run_count_bits) : 1;
        if (at == end) {
            state_.phase = PcxDecodeState::Phase::ValueByte;
            state_.run_count = count;
            return;
        }
        put_run(work_buffer_[at++], count);
    }
}

// The result points into the work buffer or palette_scratch_, so it must be used before the next
// chunk or call. With chunks of 4,096 and then 100 bytes, the first 668 palette bytes come from
// data offsets 3,428-4,095, which the short chunk did not overwrite.
std::span<const std::uint8_t, PcxDecoder::palette_size> PcxDecoder::picture_palette() {
    const std::size_t last = state_.chunk_length;
    if (last >= palette_size)
        return std::span<const std::uint8_t, palette_size>(
            work_buffer_.data() + work_data + last - palette_size, palette_size);
    // The tail of the chunk before is still in place behind the short last one. A file shorter
    // than the palette has no such tail: the bytes in front of the data area stand in for it.
    const std::size_t from_before = palette_size - last;
    const std::size_t previous_end = work_data + state_.previous_chunk_length;
    const std::size_t start = previous_end >= from_before ? previous_end - from_before : 0;
    std::memmove(palette_scratch_.data(), work_buffer_.data() + start, from_before);
    std::memmove(palette_scratch_.data() + from_before, work_buffer_.data() + work_data, last);
    return palette_scratch_;
}

// The DAC moves on by itself after each component, so the index is set only once. A component of
// 255 becomes 63.
void PcxDecoder::load_palette() {
    const auto palette = picture_palette();
    pc_.out(dac_write_index_port, 0);
    for (std::uint8_t component : palette)
        pc_.out(dac_data_port, static_cast<std::uint8_t>(component >> 2));
}

// Address 223,360 is bank 3, offset 26,752: the first pass clears 38,784 bytes to that bank's end,
// the second the whole of bank 4.
void PcxDecoder::clear_rows_below() {
    std::uint32_t address = first_cleared_address;
    while (address < end_of_bank_4) {
        screen_.select_bank(static_cast<std::uint8_t>(address >> 16));
        const auto offset = static_cast<std::uint16_t>(address);
        const std::uint32_t length = Vga::window_size - offset;
        static constexpr std::array<std::uint8_t, 4096> black{};
        for (std::uint32_t done = 0; done < length; done += black.size()) {
            const auto piece = std::min<std::uint32_t>(black.size(), length - done);
            pc_.vga().write_window(static_cast<std::uint16_t>(offset + done),
                                   std::span(black).first(piece));
        }
        address += length;
    }
}

} // namespace zq
