#pragma once
// DOS file handles over the host's files. Names are plain 8.3 file names in the current directory,
// matched without regard to case as DOS does; a name with a directory part or a drive fails like a
// missing file, so nothing outside the current directory is ever reached. Nothing is ever written
// through a symbolic link.
#include "platform/dos_result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zq {

// The host file name for a DOS name (up to its first NUL): trailing blanks dropped, letters in
// upper case, the name cut to 8 characters and the extension to 3, code page 437 turned into
// UTF-8. Nothing for an invalid name.
std::optional<std::string> host_name_for(std::string_view dos_name);

class DosFiles {
  public:
    static constexpr std::size_t handle_count = 20; // the PSP's job file table
    static constexpr std::uint16_t first_file_handle = 5;

    DosFiles() = default;
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;
    ~DosFiles();

    DosResult create(std::string_view name, std::uint8_t attribute);                  // 3Ch
    DosResult open(std::string_view name, std::uint8_t access);                       // 3Dh
    DosResult close(std::uint16_t handle);                                            // 3Eh
    DosResult read(std::uint16_t handle, std::span<std::uint8_t> out);                // 3Fh
    DosResult write(std::uint16_t handle, std::span<const std::uint8_t> in);          // 40h
    DosResult seek(std::uint16_t handle, std::uint8_t method, std::int32_t distance); // 42h
    DosResult remove(std::string_view name);                                          // 41h
    DosResult rename(std::string_view old_name, std::string_view new_name);           // 56h
    UniqueFile create_unique(std::uint8_t attribute);                                 // 5Ah
    // Not DOS: the service's replace_file.
    DosResult replace(std::string_view old_name, std::string_view new_name);

    // The name in the current directory of the file that closing `handle` leaves complete: a
    // file of a DOS name (not one of 5Ah's, which are yet to take theirs) written through it.
    std::optional<std::string> finished_by_close(std::uint16_t handle) const;
    // The entry in the current directory that a DOS name stands for, whatever its letters' case.
    std::optional<std::string> entry_for(std::string_view dos_name) const;

    // Handles 0–4: the standard devices (console, console, console, AUX, PRN).
    bool is_console(std::uint16_t handle) const;
    bool is_device(std::uint16_t handle) const;

  private:
    enum class Kind : std::uint8_t { Closed, Console, NullDevice, File };
    struct Slot {
        Kind kind = Kind::Closed;
        int fd = -1;
        bool readable = false;
        bool writable = false;
        bool written = false;
        std::string name; // empty for 5Ah's files
    };
    std::optional<std::uint16_t> free_handle() const;
    Slot* file(std::uint16_t handle);

    std::uint32_t next_unique_ = 0; // the next name 5Ah tries
    std::array<Slot, handle_count> slots_ = {{
        {Kind::Console},
        {Kind::Console},
        {Kind::Console},
        {Kind::NullDevice},
        {Kind::NullDevice},
    }};
};

} // namespace zq
