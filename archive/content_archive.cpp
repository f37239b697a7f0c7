#include "archive/content_archive.h"

#include "archive/file_names.h"
#include "common/fatal_error.h"
#include "common/finished_file.h"
#include "dcl/explode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zq {

namespace {

// How the reason of a stream that cannot be decoded names it.
struct StreamWording {
    std::string_view what;
    std::string_view of;
    std::string_view fails;
};
constexpr std::array<StreamWording, 2> stream_wordings = {{
    {"the stream", "of", "cannot be decoded"},
    {"the picture", "in", "cannot be decompressed"},
}};

const StreamWording& wording(ContentArchive::StreamUse use) {
    return stream_wordings[static_cast<std::size_t>(use)];
}

std::string stream_at(std::uint32_t offset, ContentArchive::StreamUse use) {
    return std::string(wording(use).what) + " at archive offset " + std::to_string(offset) + " " +
           std::string(wording(use).of) + " " + program_file_name;
}

} // namespace

ContentArchive::ContentArchive(Pc& pc, const IssueData& issue, WorkBuffer& work_buffer,
                               platform::ExplodeWorkArea& work_area)
    : pc_(pc), issue_(issue), work_buffer_(work_buffer), work_area_(work_area) {}

void ContentArchive::open_archive_at(std::uint32_t offset) {
    Dos& dos = pc_.dos();
    const DosResult opened = dos.open_file(program_file_name, Dos::read_only_access);
    if (!opened.ok())
        throw FatalError{in_current_directory("cannot open", program_file_name, opened.error())};
    archive_handle_ = static_cast<std::uint16_t>(opened.value);
    // A failed seek is not looked at: it shows up as a stream that cannot be decoded.
    dos.seek_file(archive_handle_, Dos::seek_from_end, issue_.archive_offset_from_end);
    skip(static_cast<std::int32_t>(offset));
}

void ContentArchive::skip(std::int32_t distance) {
    pc_.dos().seek_file(archive_handle_, Dos::seek_from_current, distance);
}

std::uint16_t ContentArchive::read_raw(std::span<std::uint8_t> into) {
    const DosResult read = pc_.dos().read_file(archive_handle_, into);
    if (read.ok()) return static_cast<std::uint16_t>(read.value);
    close_archive();
    throw FatalError{in_current_directory("cannot read", program_file_name, read.error())};
}

void ContentArchive::close_archive() {
    pc_.dos().close_file(archive_handle_);
}

void ContentArchive::explode_stream(std::uint32_t offset, platform::ExplodeWrite write,
                                    StreamUse use) {
    callback_failure_.reset();
    stream_offset_ = offset;
    auto read = [this](std::uint8_t* buffer, std::uint16_t* count) {
        return read_archive_chunk(buffer, count);
    };
    const std::uint16_t result = platform::explode(read, write, work_area_);
    if (!callback_failure_ && result == 0) return;
    close_archive();
    if (callback_failure_) throw FatalError{*std::exchange(callback_failure_, std::nullopt)};
    throw FatalError{stream_at(offset, use) + " " + std::string(wording(use).fails) + ": " +
                     std::string(dcl::describe(static_cast<dcl::ExplodeError>(result)))};
}

void ContentArchive::extract_to_work_buffer(std::uint32_t offset) {
    work_fill_ = 0;
    open_archive_at(offset);
    auto append = [this](std::uint8_t* buffer, std::uint16_t* count) {
        append_to_work_buffer(buffer, count);
    };
    explode_stream(offset, append);
    close_archive();
}

void ContentArchive::extract_to_file(std::uint32_t offset, std::string_view name) {
    Dos& dos = pc_.dos();
    open_archive_at(offset);
    // Differs from the original: the bytes go to a new file that nothing else bears or links to.
    const UniqueFile created = dos.create_unique_file(Dos::archive_attribute);
    if (!created.result.ok()) {
        close_archive();
        throw FatalError{in_current_directory("cannot create", name, created.result.error())};
    }
    const std::string_view temp_name = created.name;
    output_handle_ = static_cast<std::uint16_t>(created.result.value);
    output_name_ = name;
    auto write = [this](std::uint8_t* buffer, std::uint16_t* count) {
        write_to_output_file(buffer, count);
    };
    try {
        explode_stream(offset, write);
    } catch (FatalError& error) {
        abandon_output(temp_name, std::move(error.reason));
    }
    close_archive();
    dos.close_file(output_handle_);
    give_output_its_name(temp_name, name);
}

void ContentArchive::abandon_output(std::string_view temp_name, std::string reason) {
    pc_.dos().close_file(output_handle_);
    discard_temporary(pc_.dos(), temp_name, std::move(reason));
}

// Differs from the original: a file takes its name only when complete, in one step.
void ContentArchive::give_output_its_name(std::string_view temp_name, std::string_view name) {
    name_finished_file(pc_.dos(), temp_name, name);
}

void ContentArchive::fail_once(std::string reason) {
    if (!callback_failure_) callback_failure_ = std::move(reason);
}

// Differs from the original: a read error is named, not taken for the end.
std::uint16_t ContentArchive::read_archive_chunk(std::uint8_t* buffer, std::uint16_t* count) {
    if (callback_failure_) return 0;
    const DosResult read = pc_.dos().read_file(archive_handle_, {buffer, *count});
    if (!read.ok()) {
        fail_once(in_current_directory("cannot read", program_file_name, read.error()));
        return 0;
    }
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(read.value, *count));
}

// Differs from the original: a text too long for the work buffer is a fatal error.
void ContentArchive::append_to_work_buffer(std::uint8_t* buffer, std::uint16_t* count) {
    if (callback_failure_) return;
    const std::size_t marker_at = work_data + work_fill_ + *count;
    if (marker_at >= work_buffer_.size()) {
        fail_once(stream_at(stream_offset_, StreamUse::Extraction) + " decodes to more than " +
                  std::to_string(work_buffer_capacity) + " bytes, more than the work buffer holds");
        return;
    }
    std::copy_n(buffer, *count, work_buffer_.begin() + work_data + work_fill_);
    work_buffer_[marker_at] = end_marker;
    work_fill_ = static_cast<std::uint16_t>(work_fill_ + *count);
}

void ContentArchive::write_to_output_file(std::uint8_t* buffer, std::uint16_t* count) {
    if (callback_failure_) return;
    const DosResult written = pc_.dos().write_file(output_handle_, {buffer, *count});
    if (auto failure = write_failure(output_name_, written, *count)) fail_once(std::move(*failure));
}

} // namespace zq
