#pragma once
// The extended-memory (XMS) driver: detection through INT 2Fh, and the functions the program
// calls through the driver's entry: version, query free, allocate, move and free. Blocks are real
// storage. In a move, handle 0 names conventional memory: a segment:offset address in the DOS
// arena or in the display window at A000h (the bank in the window), or a buffer of the program's
// own, handed over as a host pointer.
#include "platform/detail/machine.h"
#include "platform/vga.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace zq {

class MemoryArena;

struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

// AX, BX and DX as the driver hands them back; AX=0 means failure with the error code in BL.
struct XmsResult {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t dx = 0;
    bool ok() const { return ax != 0; }
    std::uint8_t error() const { return static_cast<std::uint8_t>(bx); }
};

namespace xms_error {
inline constexpr std::uint8_t not_implemented = 0x80;
inline constexpr std::uint8_t all_memory_allocated = 0xA0;
inline constexpr std::uint8_t all_handles_used = 0xA1;
inline constexpr std::uint8_t invalid_handle = 0xA2;
inline constexpr std::uint8_t invalid_source_handle = 0xA3;
inline constexpr std::uint8_t invalid_source_offset = 0xA4;
inline constexpr std::uint8_t invalid_destination_handle = 0xA5;
inline constexpr std::uint8_t invalid_destination_offset = 0xA6;
inline constexpr std::uint8_t invalid_length = 0xA7;
} // namespace xms_error

// One side of a move. Handle 0: `offset` is segment:offset (segment in the high word) unless
// `buffer` is given, in which case `offset` counts from the buffer's start.
struct XmsMoveSide {
    std::uint16_t handle = 0;
    std::uint32_t offset = 0;
    std::span<std::uint8_t> buffer{};
};

// The extended memory move structure of function 0Bh.
struct XmsMove {
    std::uint32_t length = 0; // must be even
    XmsMoveSide source;
    XmsMoveSide destination;
};

constexpr std::uint32_t far_address(std::uint16_t segment, std::uint16_t offset) {
    return static_cast<std::uint32_t>(segment) << 16 | offset;
}

class Xms {
  public:
    static constexpr std::size_t handle_count = 32;

    Xms(Machine& machine, MemoryArena& arena, Vga& vga);

    // INT 2Fh AX=4300h: AL, 80h when a driver is installed.
    std::uint8_t installation_check();
    // INT 2Fh AX=4310h: ES:BX, the driver's entry.
    FarPointer entry();

    XmsResult version();                         // 00h
    XmsResult query_free();                      // 08h: AX largest block, DX total, in KB
    XmsResult allocate(std::uint16_t kilobytes); // 09h: DX the handle
    XmsResult free(std::uint16_t handle);        // 0Ah
    XmsResult move(const XmsMove& move);         // 0Bh

    // The bytes of a block, for inspection.
    std::span<const std::uint8_t> block(std::uint16_t handle) const;

  private:
    // Where one side of a move lies: a run of bytes, or the display window from an offset.
    struct Place {
        std::span<std::uint8_t> bytes{};
        bool window = false;
        std::uint16_t window_offset = 0;
    };
    bool resolve(const XmsMoveSide& side, std::uint32_t length, Place& place);
    bool present() const { return machine_.config().xms_driver; }
    XmsResult failure(std::uint8_t code) const { return {0, code, 0}; }

    Machine& machine_;
    MemoryArena& arena_;
    Vga& vga_;
    std::uint32_t free_kb_;
    std::map<std::uint16_t, std::vector<std::uint8_t>> blocks_;
    std::uint16_t next_handle_ = 1;
};

} // namespace zq
