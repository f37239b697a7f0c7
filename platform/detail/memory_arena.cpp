/*
 * Manages DOS memory blocks through control blocks kept as raw bytes in the emulated memory, with
 * no second copy of the chain elsewhere. Allocating, freeing and resizing walk from the first
 * block, load each header into a Block, change that copy and store it back, so a change counts
 * only once stored. Freeing merely marks a block; neighbouring free blocks are joined later, when
 * an allocation or a resize meets them. The byte accessors work on the same memory and pay no heed
 * to block borders.
 */
#include "platform/detail/memory_arena.h"

#include <algorithm>

namespace zq {

namespace {
constexpr std::uint16_t dos_owner = 0x0008;
constexpr std::uint16_t free_owner = 0x0000;
constexpr std::uint16_t environment_block = 0x0A00;
// This size must make the environment end right at the program's control block: 0A00h + 1 + 11h =
// 0A12h, one paragraph below the PSP.
constexpr std::uint16_t environment_paragraphs = 0x0011;

// The sum is taken in 32 bits and doesn't wrap at 1 MB: FFFFh:FFFFh gives 10FFEFh, which callers
// must check against the memory size.
constexpr std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
    return static_cast<std::uint32_t>(segment) * 16 + offset;
}
} // namespace

MemoryArena::MemoryArena() {
    const std::uint16_t program_block = psp_segment - 1;
    const auto free_start = static_cast<std::uint16_t>(psp_segment + initial_program_paragraphs);
    store({first_block, middle, dos_owner,
           static_cast<std::uint16_t>(environment_block - first_block - 1)});
    store({environment_block, middle, psp_segment, environment_paragraphs});
    store({program_block, middle, psp_segment, initial_program_paragraphs});
    // With the constants as they are, this header lies at 4A13h and holds 55ECh paragraphs, so the
    // chain ends exactly at A000h.
    store({free_start, last_type, free_owner,
           static_cast<std::uint16_t>(end_segment - free_start - 1)});
    // The PSP begins with INT 20h and the segment just past the memory DOS gave the program.
    write(psp_segment, 0, 0xCD);
    write(psp_segment, 1, 0x20);
    // Low byte first, as the PC stores words: 4A13h becomes 13h, 4Ah.
    write(psp_segment, 2, static_cast<std::uint8_t>(free_start));
    write(psp_segment, 3, static_cast<std::uint8_t>(free_start >> 8));
}

// On failure `block` is left untouched. The type byte is the sole sign of a valid header; owner
// and size are taken as found.
bool MemoryArena::load(std::uint16_t segment, Block& block) const {
    const std::uint32_t at = linear(segment, 0);
    if (at + 16 > size) return false;
    const std::uint8_t type = memory_[at];
    if (type != middle && type != last_type) return false;
    block.segment = segment;
    block.type = type;
    block.owner = static_cast<std::uint16_t>(memory_[at + 1] | memory_[at + 2] << 8);
    block.paragraphs = static_cast<std::uint16_t>(memory_[at + 3] | memory_[at + 4] << 8);
    return true;
}

void MemoryArena::store(const Block& block) {
    const std::uint32_t at = linear(block.segment, 0);
    memory_[at] = block.type;
    memory_[at + 1] = static_cast<std::uint8_t>(block.owner);
    memory_[at + 2] = static_cast<std::uint8_t>(block.owner >> 8);
    memory_[at + 3] = static_cast<std::uint8_t>(block.paragraphs);
    memory_[at + 4] = static_cast<std::uint8_t>(block.paragraphs >> 8);
}

void MemoryArena::absorb_free_followers(Block& block) {
    Block next{};
    while (!block.last() && load(block.next(), next) && next.owner == free_owner) {
        // The extra 1 is the follower's own header, which becomes data: 10h and 20h paragraphs
        // join to 31h.
        block.paragraphs = static_cast<std::uint16_t>(block.paragraphs + 1 + next.paragraphs);
        // If the follower was the last block, the joined one now has to end the chain.
        block.type = next.type;
    }
    store(block);
}

DosResult MemoryArena::find(std::uint16_t segment, Block& block) const {
    std::uint16_t at = first_block;
    for (;;) {
        if (!load(at, block)) return DosResult::failure(DosError::ArenaTrashed);
        if (block.segment + 1 == segment) return DosResult::success(segment);
        if (block.last()) return DosResult::failure(DosError::InvalidBlock);
        at = block.next();
    }
}

// First fit: the lowest free block that is large enough is taken, after joining the free ones
// behind it. Joins made on the way stay, even if the request fails.
DosResult MemoryArena::allocate(std::uint16_t paragraphs) {
    std::uint16_t largest = 0;
    std::uint16_t at = first_block;
    for (;;) {
        Block block{};
        if (!load(at, block)) return DosResult::failure(DosError::ArenaTrashed);
        if (block.owner == free_owner) {
            absorb_free_followers(block);
            if (block.paragraphs >= paragraphs) {
                if (block.paragraphs > paragraphs) {
                    // The rest needs a paragraph for its header: 40h taken from 100h leaves BFh.
                    // It may hold 0 paragraphs. It inherits the type, so it must be stored before
                    // `block` becomes a middle one.
                    store({static_cast<std::uint16_t>(block.segment + 1 + paragraphs), block.type,
                           free_owner,
                           static_cast<std::uint16_t>(block.paragraphs - paragraphs - 1)});
                    block.type = middle;
                }
                block.paragraphs = paragraphs;
                block.owner = psp_segment;
                store(block);
                return DosResult::success(block.segment + 1u);
            }
            largest = std::max(largest, block.paragraphs);
        }
        if (block.last()) return DosResult::failure(DosError::InsufficientMemory, largest);
        at = block.next();
    }
}

DosResult MemoryArena::free(std::uint16_t segment) {
    Block block{};
    if (auto found = find(segment, block); !found.ok()) return found;
    block.owner = free_owner;
    store(block);
    return DosResult::success(segment);
}

DosResult MemoryArena::resize(std::uint16_t segment, std::uint16_t paragraphs) {
    Block block{};
    if (auto found = find(segment, block); !found.ok()) return found;
    const std::uint16_t original = block.paragraphs;
    absorb_free_followers(block);
    const std::uint16_t available = block.paragraphs;
    // Joining has already stored the larger size, so a refusal has to split the block again. With
    // 100h paragraphs and 50h free behind, 151h are available; a request for 200h puts the 50h
    // header back and reports 151h.
    if (paragraphs > available) {
        // Refused: the block keeps its size, the free space behind it stays one free block.
        if (available > original) {
            store({static_cast<std::uint16_t>(block.segment + 1 + original), block.type, free_owner,
                   static_cast<std::uint16_t>(available - original - 1)});
            block.type = middle;
        }
        block.paragraphs = original;
        store(block);
        return DosResult::failure(DosError::InsufficientMemory, available);
    }
    if (available > paragraphs) {
        store({static_cast<std::uint16_t>(block.segment + 1 + paragraphs), block.type, free_owner,
               static_cast<std::uint16_t>(available - paragraphs - 1)});
        block.type = middle;
    }
    block.paragraphs = paragraphs;
    store(block);
    return DosResult::success(segment);
}

std::uint8_t MemoryArena::read(std::uint16_t segment, std::uint16_t offset) const {
    const std::uint32_t at = linear(segment, offset);
    return at < size ? memory_[at] : 0xFF;
}

void MemoryArena::write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    const std::uint32_t at = linear(segment, offset);
    if (at < size) memory_[at] = value;
}

void MemoryArena::read(std::uint16_t segment, std::uint16_t offset,
                       std::span<std::uint8_t> out) const {
    // The address is computed once, so a run past offset FFFFh goes on into the following memory
    // instead of wrapping within the segment.
    const std::uint32_t at = linear(segment, offset);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = at + i < size ? memory_[at + i] : 0xFF;
}

void MemoryArena::write(std::uint16_t segment, std::uint16_t offset,
                        std::span<const std::uint8_t> in) {
    const std::uint32_t at = linear(segment, offset);
    for (std::size_t i = 0; i < in.size() && at + i < size; ++i) memory_[at + i] = in[i];
}

std::span<std::uint8_t> MemoryArena::bytes(std::uint32_t linear_address, std::uint32_t length) {
    // Testing the address first keeps the subtraction from going below zero, and no sum can
    // overflow. The span is a live view: writes through it change the arena's memory.
    if (linear_address > size || length > size - linear_address) return {};
    return {memory_.data() + linear_address, length};
}

} // namespace zq
