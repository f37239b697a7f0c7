#include "archive/content_archive.h"

#include "archive/file_names.h"
#include "data/codepage.h"
#include "dcl/explode.h"
#include "platform/detail/dos_files.h"
#include "platform/dos_error_text.h"
#include "platform/fatal_error.h"

#include <algorithm>
#include <utility>

namespace zq {

namespace {

constexpr std::uint8_t read_only_access = 0;
constexpr std::uint8_t seek_from_current = 1;
constexpr std::uint8_t seek_from_end = 2;

// A DOS name as the user would read it: up to its NUL, in UTF-8.
std::string readable(std::string_view dos_name) {
    dos_name = dos_name.substr(0, dos_name.find('\0'));
    std::string text;
    for (const char c : dos_name)
        text += byte_to_utf8(static_cast<std::uint8_t>(c), CodePage::Cp437);
    return text;
}

std::string in_current_directory(std::string_view what, std::string_view name, DosError error) {
    return std::string(what) + " " + readable(name) +
           " in the current directory: " + dos_error_text(error);
}

std::string stream_at(std::uint32_t offset) {
    return "the stream at archive offset " + std::to_string(offset) + " of " + container_file_name;
}

} // namespace

ContentArchive::ContentArchive(Pc& pc, const IssueData& issue, WorkBuffer& work_buffer,
                               platform::ExplodeWorkArea& work_area)
    : pc_(pc), issue_(issue), work_buffer_(work_buffer), work_area_(work_area) {}

void ContentArchive::open_archive_at(std::uint32_t offset) {
    Dos& dos = pc_.dos();
    const DosResult opened = dos.open_file(container_file_name, read_only_access);
    if (!opened.ok())
        throw FatalError{in_current_directory("cannot open", container_file_name, opened.error())};
    archive_handle_ = static_cast<std::uint16_t>(opened.value);
    // A failed seek is not looked at: it shows up as a stream that cannot be decoded.
    dos.seek_file(archive_handle_, seek_from_end, issue_.archive_offset_from_end);
    dos.seek_file(archive_handle_, seek_from_current, static_cast<std::int32_t>(offset));
}

void ContentArchive::close_archive() {
    pc_.dos().close_file(archive_handle_);
}

void ContentArchive::explode_stream(std::uint32_t offset, platform::ExplodeWrite write) {
    callback_failure_.reset();
    stream_offset_ = offset;
    auto read = [this](std::uint8_t* buffer, std::uint16_t* count) {
        return read_archive_chunk(buffer, count);
    };
    const std::uint16_t result = platform::explode(read, write, work_area_);
    if (!callback_failure_ && result == 0) return;
    close_archive();
    if (callback_failure_) throw FatalError{*std::exchange(callback_failure_, std::nullopt)};
    throw FatalError{stream_at(offset) + " cannot be decoded: " +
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
    const std::string_view temp_name = host_name_for(name) == host_name_for(output_temp_name)
                                           ? output_temp_name_alternate
                                           : output_temp_name;
    open_archive_at(offset);
    const DosResult created = dos.create_file(temp_name, archive_attribute);
    if (!created.ok()) {
        close_archive();
        throw FatalError{in_current_directory("cannot create", name, created.error())};
    }
    output_handle_ = static_cast<std::uint16_t>(created.value);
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
    pc_.dos().delete_file(temp_name);
    throw FatalError{std::move(reason)};
}

void ContentArchive::give_output_its_name(std::string_view temp_name, std::string_view name) {
    Dos& dos = pc_.dos();
    // DOS renames over nothing: the earlier file goes first, once the new one is complete.
    const DosResult deleted = dos.delete_file(name);
    if (!deleted.ok() && deleted.error() != DosError::FileNotFound) {
        dos.delete_file(temp_name);
        throw FatalError{in_current_directory("cannot replace", name, deleted.error())};
    }
    const DosResult renamed = dos.rename_file(temp_name, name);
    if (!renamed.ok()) {
        dos.delete_file(temp_name);
        throw FatalError{in_current_directory("cannot create", name, renamed.error())};
    }
}

void ContentArchive::fail_once(std::string reason) {
    if (!callback_failure_) callback_failure_ = std::move(reason);
}

std::uint16_t ContentArchive::read_archive_chunk(std::uint8_t* buffer, std::uint16_t* count) {
    if (callback_failure_) return 0;
    const DosResult read = pc_.dos().read_file(archive_handle_, {buffer, *count});
    if (!read.ok()) {
        fail_once("cannot read " + std::string(container_file_name) + ": " +
                  dos_error_text(read.error()));
        return 0;
    }
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(read.value, *count));
}

void ContentArchive::append_to_work_buffer(std::uint8_t* buffer, std::uint16_t* count) {
    if (callback_failure_) return;
    const std::size_t marker_at = work_data + work_fill_ + *count;
    if (marker_at >= work_buffer_.size()) {
        fail_once(stream_at(stream_offset_) + " decodes to more than " +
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
    if (!written.ok())
        fail_once("cannot write " + readable(output_name_) + ": " +
                  dos_error_text(written.error()));
    else if (written.value < *count)
        fail_once("cannot write " + readable(output_name_) + ": the disk is full");
}

} // namespace zq
