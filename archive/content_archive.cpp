#include "archive/content_archive.h"

#include "archive/file_names.h"
#include "common/fatal_error.h"
#include "common/finished_file.h"
#include "dcl/explode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zq {

ContentArchive::ContentArchive(Pc& pc, const IssueData& issue, WorkBuffer& work_buffer,
                               platform::ExplodeWorkArea& work_area)
    : pc_(pc), issue_(issue), work_buffer_(work_buffer), work_area_(work_area) {}

void ContentArchive::open_archive_at(std::uint32_t offset) {
    Dos& dos = pc_.dos();
    const DosResult opened = dos.open_file(program_file_name, Dos::read_only_access);
    if (!opened.ok())
        throw FatalError{in_current_directory("cannot open", program_file_name, opened.error())};
    archive_handle_ = static_cast<std::uint16_t>(opened.value);
    // Differs from the original: a locator that points before the start of the file is named,
    // not read as a stream from the file's first byte.
    const DosResult located =
        dos.seek_file(archive_handle_, Dos::seek_from_end, issue_.archive_offset_from_end);
    if (!located.ok() || issue_.archive_offset_from_end > 0) {
        close_archive();
        throw FatalError{"the archive lies outside " + std::string(program_file_name) +
                         ": the file is shorter than the archive's " +
                         std::to_string(-std::int64_t{issue_.archive_offset_from_end}) + " bytes"};
    }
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

// Differs from the original: the decoded bytes are checked against the length and CRC-32 that
// the builder recorded, so a damaged stream is never shown or given a file's name.
void ContentArchive::explode_stream(const StreamItem& item, platform::ExplodeWrite write) {
    callback_failure_.reset();
    stream_ = item;
    StreamChecker checker;
    auto read = [this](std::uint8_t* buffer, std::uint16_t* count) {
        return read_archive_chunk(buffer, count);
    };
    auto checked_write = [&](std::uint8_t* buffer, std::uint16_t* count) {
        checker.add({buffer, *count});
        write(buffer, count);
    };
    const std::uint16_t result = platform::explode(read, checked_write, work_area_);
    std::optional<std::string> failure = std::exchange(callback_failure_, std::nullopt);
    if (!failure && result != 0)
        failure = damaged(item, dcl::describe(static_cast<dcl::ExplodeError>(result)));
    if (!failure)
        if (auto fault = checker.fault(item.expected)) failure = damaged(item, *fault);
    if (!failure) return;
    close_archive();
    throw FatalError{std::move(*failure)};
}

void ContentArchive::extract_to_work_buffer(const StreamItem& item) {
    work_fill_ = 0;
    open_archive_at(item.offset);
    auto append = [this](std::uint8_t* buffer, std::uint16_t* count) {
        append_to_work_buffer(buffer, count);
    };
    explode_stream(item, append);
    close_archive();
}

void ContentArchive::extract_to_file(const StreamItem& item, std::string_view name) {
    Dos& dos = pc_.dos();
    open_archive_at(item.offset);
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
        explode_stream(item, write);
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
        fail_once(stream_.name() + " decodes to more than " + std::to_string(work_buffer_capacity) +
                  " bytes, more than the work buffer holds");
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
