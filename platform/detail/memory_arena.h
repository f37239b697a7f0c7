#pragma once
// Conventional memory, 640 KB, and the DOS memory arena that divides it: a chain of memory control
// blocks, each a paragraph holding the type ('M', or 'Z' for the last), the owner (0 for a free
// block) and the size in paragraphs of the block that follows it. The chain lives in the memory
// itself, so a program that writes a control block changes the arena, as under DOS.
#include "platform/dos_result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zq {

class MemoryArena {
  public:
    static constexpr std::uint32_t size = 640 * 1024;
    static constexpr std::uint16_t end_segment = 0xA000;
    static constexpr std::uint16_t first_block = 0x0800; // DOS's own data lie below and in it
    static constexpr std::uint16_t psp_segment = 0x0A13; // the running program's PSP
    static constexpr std::uint16_t initial_program_paragraphs = 0x4000;

    // As DOS leaves it when the program starts: DOS's block, the program's environment and its
    // block (starting with the PSP), then one free block up to 640 KB.
    MemoryArena();

    DosResult allocate(std::uint16_t paragraphs);                      // 48h
    DosResult free(std::uint16_t segment);                             // 49h
    DosResult resize(std::uint16_t segment, std::uint16_t paragraphs); // 4Ah

    // Bytes at segment:offset. Outside the 640 KB, reads give FFh and writes are dropped.
    std::uint8_t read(std::uint16_t segment, std::uint16_t offset) const;
    void write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
    void read(std::uint16_t segment, std::uint16_t offset, std::span<std::uint8_t> out) const;
    void write(std::uint16_t segment, std::uint16_t offset, std::span<const std::uint8_t> in);

    // The bytes at a linear address, when the whole run lies inside conventional memory.
    std::span<std::uint8_t> bytes(std::uint32_t linear, std::uint32_t length);

  private:
    struct Block {
        std::uint16_t segment; // of the control block
        std::uint8_t type;
        std::uint16_t owner;
        std::uint16_t paragraphs;
        std::uint16_t next() const { return static_cast<std::uint16_t>(segment + 1 + paragraphs); }
        bool last() const { return type == 'Z'; }
    };
    static constexpr std::uint8_t middle = 'M';
    static constexpr std::uint8_t last_type = 'Z';

    bool load(std::uint16_t segment, Block& block) const; // false: not a control block
    void store(const Block& block);
    // Joins the free blocks right behind `block` into it (DOS does this as it walks the chain).
    void absorb_free_followers(Block& block);
    // The block whose data start at `segment`, if the chain holds one; ArenaTrashed when the
    // chain is broken.
    DosResult find(std::uint16_t segment, Block& block) const;

    std::vector<std::uint8_t> memory_ = std::vector<std::uint8_t>(size);
};

} // namespace zq
