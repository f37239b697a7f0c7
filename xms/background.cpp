#include "archive/content_archive.h"
#include "archive/stream_item.h"
#include "common/fatal_error.h"
#include "common/stream_check.h"
#include "xms/xms_messages.h"
#include "xms/xms_store.h"

#include <algorithm>

namespace zq {

namespace {
// The PBM's FORM header, BMHD and CMAP, then the BODY chunk's header: no field is read.
constexpr std::size_t picture_headers = 816;
constexpr std::size_t body_header = 8;
constexpr std::size_t fill_chunk = 32'768;
constexpr std::uint32_t block_size = std::uint32_t{background_store_kb} * 1024;

constexpr std::uint16_t paragraph = 16;
constexpr std::uint16_t picture_paragraphs = 19'200; // 307,200 bytes
constexpr std::uint16_t piece_paragraphs = 2'048;    // half a bank
constexpr std::uint16_t display_segment = 0xA000;
constexpr std::uint16_t lower_half = 0x0000;
constexpr std::uint16_t upper_half = 0x8000;
} // namespace

// Differs from the original: the background is read whole, its headers too, and must have
// exactly the length and CRC-32 that the builder recorded; nothing past the picture reaches the
// block, and a picture cut short or run on is a fatal error.
void XmsStore::fill_background_store(ContentArchive& archive) {
    xms_init();

    const StreamItem item = blob_stream(issue_, background_blob);
    archive.open_archive_at(item.offset);
    StreamChecker checker;
    // No header field is read: the bytes only count for the check.
    const auto headers = std::span(work_buffer_).subspan(work_data, picture_headers + body_header);
    checker.add(headers.first(archive.read_raw(headers)));

    // The pixels run to the end of the file: all of it is read, what the picture holds goes into
    // the block.
    block_offset_ = 0;
    const auto chunk = std::span(work_buffer_).subspan(work_data, fill_chunk);
    for (;;) {
        const std::uint16_t read = archive.read_raw(chunk);
        if (read == 0) break;
        checker.add(chunk.first(read));
        if (checker.length() > item.expected.length || block_offset_ + read > block_size) continue;
        XmsMove move;
        move.length = read;
        move.source = {0, static_cast<std::uint32_t>(work_data), std::span(work_buffer_)};
        move.destination = {handle_, block_offset_, {}};
        pc_.xms().move(move);
        block_offset_ += read;
        pc_.dos().write_character(xms_messages::progress_mark);
    }
    archive.close_archive();
    if (const auto fault = checker.fault(item.expected)) throw FatalError{damaged(item, *fault)};
}

void XmsStore::move_piece(std::uint16_t window_offset, std::uint16_t paragraphs) {
    XmsMove move;
    move.length = std::uint32_t{paragraphs} * paragraph;
    move.source = {handle_, block_offset_, {}};
    move.destination = {0, far_address(display_segment, window_offset), {}};
    pc_.xms().move(move);
    block_offset_ += move.length;
    remaining_ = static_cast<std::uint16_t>(remaining_ - paragraphs);
}

void XmsStore::restore_background() {
    bank_counter_ = 0;
    block_offset_ = 0;
    remaining_ = picture_paragraphs;
    std::uint16_t piece = piece_paragraphs;
    // Two halves per bank; the last bank gets what is left, so nothing lands past the picture.
    for (;;) {
        screen_.set_bank(bank_counter_++);
        move_piece(lower_half, piece);
        if (remaining_ == 0) break;
        piece = std::min(remaining_, piece_paragraphs);
        move_piece(upper_half, piece);
        if (remaining_ == 0) break;
        piece = std::min(remaining_, piece_paragraphs);
    }
    screen_.set_bank(0);
    screen_.set_current_bank(0);
}

void XmsStore::redraw_background() {
    // Kept from the original: the pointer stays hidden until the mouse moves.
    pointer_.state().pointer_saved_stale = 1;
    restore_background();
}

} // namespace zq
