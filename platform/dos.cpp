/*
 * Serves a program's DOS calls by charging their emulated time to the machine and handing the work
 * to the file table, memory arena, BIOS screen or keyboard. Characters, strings and writes to a
 * console handle all draw through console_out. File transfers are charged after the work, when the
 * byte count is known; the other charged calls pay first. File and memory failures travel back in
 * a DosResult, while terminate leaves by an exception.
 */
#include "platform/dos.h"

#include "platform/detail/costs.h"
#include "platform/detail/dos_files.h"
#include "platform/detail/memory_arena.h"
#include "platform/program_exit.h"

namespace zq {

namespace {
constexpr std::uint8_t string_end = '$';
constexpr std::uint8_t tab = 0x09;
constexpr int tab_width = 8;
// The console device draws in light grey in the graphics modes.
constexpr std::uint8_t console_colour = 0x07;

// Callers pass 0 bytes for a failed transfer, which then costs just the base call.
Nanos transfer_cost(std::size_t bytes) {
    return costs::dos_call + static_cast<Nanos>(bytes) * costs::dos_file_byte;
}
} // namespace

Dos::Dos(Machine& machine, MemoryArena& arena, VideoBios& bios, Keyboard& keyboard)
    : machine_(machine), bios_(bios), keyboard_(keyboard), arena_(arena),
      files_(std::make_unique<DosFiles>()) {}

// Deleting through the unique_ptr needs the complete DosFiles type, which is included here.
Dos::~Dos() = default;

void Dos::console_out(std::uint8_t character) {
    machine_.work(costs::dos_console_byte);
    if (character != tab) {
        bios_.teletype(character, console_colour);
        return;
    }
    // The console device expands a tab to the next multiple of eight columns.
    do {
        // Drawing before testing makes a tab move even from a tab stop: column 5 goes to 8, column
        // 8 to 16. A wrap to column 0 ends the loop too.
        bios_.teletype(' ', console_colour);
    } while (bios_.cursor().column % tab_width != 0);
}

void Dos::write_character(std::uint8_t character) {
    machine_.work(costs::dos_call);
    console_out(character);
}

void Dos::write_string(std::span<const std::uint8_t> text) {
    machine_.work(costs::dos_call);
    for (const std::uint8_t c : text) {
        // The terminator is not drawn; without one the whole span is.
        if (c == string_end) break;
        console_out(c);
    }
}

void Dos::write_error_line(std::string_view utf8) {
    // Bypasses the emulated screen and charges no emulated time.
    machine_.host().error_line(utf8);
}

std::uint8_t Dos::read_key_without_echo() {
    machine_.work(costs::dos_call);
    // A key without an ASCII code takes two calls: F1 gives 0 first, then its scan code 0x3B. The
    // second call must be answered before the keyboard is asked, or the scan code would be lost
    // behind the next key.
    if (scan_pending_) {
        scan_pending_ = false;
        return pending_scan_;
    }
    const BiosKey key = keyboard_.read_key();
    if (key.ascii == 0) {
        pending_scan_ = key.scan;
        scan_pending_ = true;
    }
    return key.ascii;
}

DosResult Dos::create_file(std::string_view name, std::uint8_t attribute) {
    machine_.work(costs::dos_call);
    return files_->create(name, attribute);
}

DosResult Dos::open_file(std::string_view name, std::uint8_t access) {
    machine_.work(costs::dos_call);
    return files_->open(name, access);
}

DosResult Dos::close_file(std::uint16_t handle) {
    machine_.work(costs::dos_call);
    // Looked up before the close, while the handle still names its file. The host is told only if
    // the close then succeeds.
    const auto finished = files_->finished_by_close(handle);
    const DosResult closed = files_->close(handle);
    if (closed.ok() && finished) machine_.host().file_finished(*finished);
    return closed;
}

DosResult Dos::read_file(std::uint16_t handle, std::span<std::uint8_t> out) {
    const DosResult result = files_->read(handle, out);
    machine_.work(transfer_cost(result.ok() ? result.value : 0));
    return result;
}

DosResult Dos::write_file(std::uint16_t handle, std::span<const std::uint8_t> in) {
    // Console handles never reach the file table. Here '$' is an ordinary character, and the count
    // returned is the full length.
    if (files_->is_console(handle)) {
        machine_.work(costs::dos_call);
        for (const std::uint8_t c : in) console_out(c);
        return DosResult::success(static_cast<std::uint32_t>(in.size()));
    }
    const DosResult result = files_->write(handle, in);
    machine_.work(transfer_cost(result.ok() ? result.value : 0));
    return result;
}

DosResult Dos::seek_file(std::uint16_t handle, std::uint8_t method, std::int32_t distance) {
    machine_.work(costs::dos_call);
    return files_->seek(handle, method, distance);
}

DosResult Dos::delete_file(std::string_view name) {
    machine_.work(costs::dos_call);
    return files_->remove(name);
}

DosResult Dos::rename_file(std::string_view old_name, std::string_view new_name) {
    machine_.work(costs::dos_call);
    return files_->rename(old_name, new_name);
}

UniqueFile Dos::create_unique_file(std::uint8_t attribute) {
    machine_.work(costs::dos_call);
    return files_->create_unique(attribute);
}

DosResult Dos::replace_file(std::string_view old_name, std::string_view new_name) {
    machine_.work(costs::dos_call);
    const DosResult replaced = files_->replace(old_name, new_name);
    // The host hears of the file under its new name, and only if an entry is found for it.
    // rename_file sends no such notice.
    if (replaced.ok())
        if (const auto entry = files_->entry_for(new_name)) machine_.host().file_finished(*entry);
    return replaced;
}

std::uint16_t Dos::psp_segment() const {
    return MemoryArena::psp_segment;
}

DosResult Dos::allocate_memory(std::uint16_t paragraphs) {
    machine_.work(costs::dos_call);
    // Sizes are in paragraphs of 16 bytes, so 0x1000 asks for 64 KB.
    return arena_.allocate(paragraphs);
}

DosResult Dos::free_memory(std::uint16_t segment) {
    machine_.work(costs::dos_call);
    return arena_.free(segment);
}

DosResult Dos::resize_memory(std::uint16_t segment, std::uint16_t paragraphs) {
    machine_.work(costs::dos_call);
    return arena_.resize(segment, paragraphs);
}

std::uint8_t Dos::read_memory(std::uint16_t segment, std::uint16_t offset) {
    machine_.work(costs::arena_byte);
    return arena_.read(segment, offset);
}

void Dos::write_memory(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    machine_.work(costs::arena_byte);
    arena_.write(segment, offset, value);
}

void Dos::read_memory(std::uint16_t segment, std::uint16_t offset, std::span<std::uint8_t> out) {
    // Charged in one sum before the copy: 100 bytes cost as much as 100 single reads.
    machine_.work(static_cast<Nanos>(out.size()) * costs::arena_byte);
    arena_.read(segment, offset, out);
}

void Dos::write_memory(std::uint16_t segment, std::uint16_t offset,
                       std::span<const std::uint8_t> in) {
    machine_.work(static_cast<Nanos>(in.size()) * costs::arena_byte);
    arena_.write(segment, offset, in);
}

void Dos::terminate(std::uint8_t code) {
    machine_.work(costs::dos_call);
    // Control does not come back to the caller. The exit code travels in the exception, so a
    // catch-all on the way up that does not rethrow would keep the program from ending.
    throw ProgramExit{code};
}

} // namespace zq
