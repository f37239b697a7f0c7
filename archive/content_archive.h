#pragma once
// Reading streams out of the content archive behind the program's image: the locator, and the
// decompression of one stream into the work buffer or into a file in the current directory.
// Only one extraction is under way at a time: the handles, the fill count and the decoder's work
// area are shared by all of them (and by the picture viewer, which brings its own write callback).
#include "archive/issue_data.h"
#include "archive/stream_item.h"
#include "common/work_buffer.h"
#include "platform/explode.h"
#include "platform/pc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

class ContentArchive {
  public:
    static constexpr std::uint8_t end_marker = 0xFF;
    // The most that fits in the work buffer's data area with the end marker behind it.
    static constexpr std::size_t work_buffer_capacity = WorkBuffer{}.size() - work_data - 1;

    ContentArchive(Pc& pc, const IssueData& issue, WorkBuffer& work_buffer,
                   platform::ExplodeWorkArea& work_area);
    ContentArchive(const ContentArchive&) = delete;
    ContentArchive& operator=(const ContentArchive&) = delete;

    // Opens the program's file into archive_handle() and puts the file pointer on the byte at
    // archive offset `offset`: from the end of the file back to the archive, then forward.
    // Throws FatalError when the file cannot be opened or is shorter than the archive.
    void open_archive_at(std::uint32_t offset);
    void close_archive();

    // The stream's bytes into the work buffer from offset 6, with 0xFF right behind them;
    // work_fill() counts them. Throws FatalError when the stream is damaged or would not fit
    // (more than 64,999 bytes): the buffer is never written past its last byte.
    void extract_to_work_buffer(const StreamItem& item);

    // The stream's bytes into the file `name` (8.3, current directory, ends at its first NUL),
    // replacing a file of that name. They go to a new file of a fresh name first (DOS's 5Ah), and
    // only the complete, undamaged file takes the name: on any failure a FatalError is thrown, an
    // earlier file of that name stays as it was and nothing else is left behind.
    void extract_to_file(const StreamItem& item, std::string_view name);

    // Between open_archive_at and close_archive: moves the file pointer on by `distance` bytes,
    // and reads the bytes at it as they stand (0 at the end of the file). A read that fails
    // closes the archive and throws FatalError.
    void skip(std::int32_t distance);
    std::uint16_t read_raw(std::span<std::uint8_t> into);

    // Runs the decompression kit over the stream at the file pointer with read_archive_chunk and
    // `write` (the picture viewer's way in, between open_archive_at and close_archive), and checks
    // the decoded bytes against the item's length and CRC-32 when the stream ends. When the kit
    // fails, the bytes do not match, a read went wrong or a callback could not take its chunk,
    // it closes the archive and throws FatalError with a reason that names the item.
    void explode_stream(const StreamItem& item, platform::ExplodeWrite write);

    // The callbacks handed to the kit.
    // Reads up to *count bytes at the file pointer, past the stream's end if asked; 0 at the end
    // of the file and after a read error (which explode_stream then reports).
    std::uint16_t read_archive_chunk(std::uint8_t* buffer, std::uint16_t* count);
    void append_to_work_buffer(std::uint8_t* buffer, std::uint16_t* count);
    void write_to_output_file(std::uint8_t* buffer, std::uint16_t* count);

    std::uint16_t archive_handle() const { return archive_handle_; }
    std::uint16_t output_handle() const { return output_handle_; }
    // Bytes placed in the work buffer by the current extraction; the picture viewer keeps its
    // own count of a chunk here.
    std::uint16_t& work_fill() { return work_fill_; }
    std::uint16_t work_fill() const { return work_fill_; }

  private:
    void fail_once(std::string reason);
    [[noreturn]] void abandon_output(std::string_view temp_name, std::string reason);
    void give_output_its_name(std::string_view temp_name, std::string_view name);

    Pc& pc_;
    const IssueData issue_; // its tables are referred to, not copied
    WorkBuffer& work_buffer_;
    platform::ExplodeWorkArea& work_area_;

    std::uint16_t archive_handle_ = 0;
    std::uint16_t output_handle_ = 0;
    std::uint16_t work_fill_ = 0;
    // The first thing a callback could not do; the kit goes on, the extraction fails after it.
    std::optional<std::string> callback_failure_;
    StreamItem stream_; // the one being decoded, for the callbacks' reasons
    std::string_view output_name_;
};

} // namespace zq
