#pragma once
// DOS, INT 21h: console output through the BIOS teletype (and so mirrored to the host's console),
// key input, files in the current directory, the conventional-memory arena, and terminate.
#include "platform/detail/machine.h"
#include "platform/dos_result.h"
#include "platform/keyboard.h"
#include "platform/video_bios.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace zq {

class DosFiles;
class MemoryArena;

class Dos {
  public:
    // The arena is the PC's: the kits and the XMS driver reach the same memory.
    Dos(Machine& machine, MemoryArena& arena, VideoBios& bios, Keyboard& keyboard);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // Console.
    void write_character(std::uint8_t character);          // 02h, DL
    void write_string(std::span<const std::uint8_t> text); // 09h: up to the "$" or the end
    std::uint8_t read_key_without_echo();                  // 08h: AL (0, then the scan code,
                                                           // for a key without a character)
    // Not a DOS call: one line of UTF-8 on the host's standard error, outside the emulated
    // screen, for the reason of a fatal error.
    void write_error_line(std::string_view utf8);

    // Files; names end at their first NUL. Closing a file of a DOS name that was written through
    // the handle tells the host that the file is finished.
    static constexpr std::uint8_t read_only_access = 0x00;    // 3Dh, AL
    static constexpr std::uint8_t normal_attribute = 0x00;    // 3Ch, CX
    static constexpr std::uint8_t read_only_attribute = 0x01; // 3Ch, CX
    static constexpr std::uint8_t archive_attribute = 0x20;   // 3Ch, CX
    static constexpr std::uint8_t seek_from_start = 0;        // 42h, AL
    static constexpr std::uint8_t seek_from_current = 1;
    static constexpr std::uint8_t seek_from_end = 2;
    // 3Ch: truncates a file of that name; a link or anything but a plain file is refused.
    DosResult create_file(std::string_view name, std::uint8_t attribute);         // 3Ch
    DosResult open_file(std::string_view name, std::uint8_t access);              // 3Dh
    DosResult close_file(std::uint16_t handle);                                   // 3Eh
    DosResult read_file(std::uint16_t handle, std::span<std::uint8_t> out);       // 3Fh
    DosResult write_file(std::uint16_t handle, std::span<const std::uint8_t> in); // 40h
    // 42h: method 0 from the start, 1 from the current position, 2 from the end; CX:DX as one
    // signed distance. The result is the new position.
    DosResult seek_file(std::uint16_t handle, std::uint8_t method, std::int32_t distance);
    // 41h: a read-only file or a directory is refused.
    DosResult delete_file(std::string_view name);
    // 56h: refused when a file of the new name exists already.
    DosResult rename_file(std::string_view old_name, std::string_view new_name);
    // 5Ah: a new file of a name that nothing in the current directory bears, open for reading
    // and writing. The names follow a fixed sequence, so a run replays exactly; a name already
    // taken (by another program, say) is skipped.
    UniqueFile create_unique_file(std::uint8_t attribute);
    // Not a DOS call: `new_name` names the file `old_name` in one step, whatever bore that name
    // before (a link is replaced, never followed); a directory or a read-only file of that name
    // is refused. Nobody ever sees the name without a whole file behind it. The host hears of the
    // file, finished, under that name.
    DosResult replace_file(std::string_view old_name, std::string_view new_name);

    // Memory: blocks counted in paragraphs of 16 bytes, named by the segment of their data.
    DosResult allocate_memory(std::uint16_t paragraphs);                      // 48h
    DosResult free_memory(std::uint16_t segment);                             // 49h
    DosResult resize_memory(std::uint16_t segment, std::uint16_t paragraphs); // 4Ah
    std::uint16_t psp_segment() const;
    // Plain memory accesses at segment:offset (the arena's control blocks included).
    std::uint8_t read_memory(std::uint16_t segment, std::uint16_t offset);
    void write_memory(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
    void read_memory(std::uint16_t segment, std::uint16_t offset, std::span<std::uint8_t> out);
    void write_memory(std::uint16_t segment, std::uint16_t offset,
                      std::span<const std::uint8_t> in);

    // 4Ch: the program ends with `code` (throws ProgramExit).
    [[noreturn]] void terminate(std::uint8_t code);

  private:
    void console_out(std::uint8_t character);

    Machine& machine_;
    VideoBios& bios_;
    Keyboard& keyboard_;
    MemoryArena& arena_;
    std::unique_ptr<DosFiles> files_;
    std::uint8_t pending_scan_ = 0;
    bool scan_pending_ = false;
};

} // namespace zq
