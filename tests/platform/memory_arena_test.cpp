/*
 * Exercises the DOS memory allocator and reads the control blocks straight from emulated memory,
 * so the chain itself is checked as well as the results of the calls. A one-paragraph (16-byte)
 * header stands before each block, and the next header lies at header segment + 1 + size. Type 'M'
 * means that more headers follow, 'Z' marks the last one, and owner 0 marks a free block.
 */
#include "platform/detail/memory_arena.h"

#include <gtest/gtest.h>

#include <array>

namespace zq {
namespace {

struct ControlBlock {
    std::uint8_t type;
    std::uint16_t owner;
    std::uint16_t paragraphs;
};

// Takes the segment of the header, one below that of its block, and puts the two words together
// low byte first.
ControlBlock control_block(const MemoryArena& arena, std::uint16_t segment) {
    return {arena.read(segment, 0),
            static_cast<std::uint16_t>(arena.read(segment, 1) | arena.read(segment, 2) << 8),
            static_cast<std::uint16_t>(arena.read(segment, 3) | arena.read(segment, 4) << 8)};
}

constexpr std::uint16_t psp = MemoryArena::psp_segment;

TEST(MemoryArena, StartsWithTheProgramsBlockAndOneFreeBlockTo640K) {
    const MemoryArena arena;
    const ControlBlock own = control_block(arena, psp - 1);
    EXPECT_EQ(own.type, 'M');
    EXPECT_EQ(own.owner, psp);
    const auto next = static_cast<std::uint16_t>(psp + own.paragraphs);
    const ControlBlock rest = control_block(arena, next);
    EXPECT_EQ(rest.type, 'Z');
    EXPECT_EQ(rest.owner, 0);
    EXPECT_EQ(next + 1 + rest.paragraphs, MemoryArena::end_segment);
}

// The start-up shrink, the header kept from behind it, the kit's allocations, and the 5-byte
// write that gives all of them back at once.
TEST(MemoryArena, ShrinkThenRestoringTheFollowingHeaderFreesEverythingAbove) {
    MemoryArena arena;
    ASSERT_TRUE(arena.resize(psp, 11'601).ok());
    const std::uint16_t size = control_block(arena, psp - 1).paragraphs;
    EXPECT_EQ(size, 11'601);
    const auto next = static_cast<std::uint16_t>(psp + size);
    std::array<std::uint8_t, 5> header{};
    arena.read(next, 0, header);
    EXPECT_EQ(header[0], 'Z');
    EXPECT_EQ(header[1] | header[2] << 8, 0);
    EXPECT_EQ(next + 1 + (header[3] | header[4] << 8), MemoryArena::end_segment);

    const DosResult first = arena.allocate(0x1000);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value, next + 1u);
    EXPECT_EQ(control_block(arena, next).type, 'M');
    EXPECT_EQ(control_block(arena, next).owner, psp);
    ASSERT_TRUE(arena.allocate(0x2000).ok());

    // The saved 'Z' header again describes one free block up to the end of memory. The headers of
    // both allocations now lie inside it, where the chain no longer leads, so the next request
    // gets the first segment again.
    arena.write(next, 0, header);
    const DosResult again = arena.allocate(0x1000);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value, first.value);
}

TEST(MemoryArena, TooLargeARequestReportsTheLargestBlock) {
    MemoryArena arena;
    ASSERT_TRUE(arena.resize(psp, 0x1000).ok());
    const std::uint16_t free_paragraphs = control_block(arena, psp + 0x1000).paragraphs;
    // 0xF000 paragraphs are 960K, more than the whole arena, so this fails however much is free.
    const DosResult r = arena.allocate(0xF000);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.error(), DosError::InsufficientMemory);
    EXPECT_EQ(r.bx, free_paragraphs);
    EXPECT_TRUE(arena.allocate(free_paragraphs).ok());
    EXPECT_EQ(arena.allocate(1).error(), DosError::InsufficientMemory);
}

TEST(MemoryArena, FreedNeighboursJoinForALargerAllocation) {
    MemoryArena arena;
    ASSERT_TRUE(arena.resize(psp, 0x1000).ok());
    const auto a = static_cast<std::uint16_t>(arena.allocate(0x100).value);
    const auto b = static_cast<std::uint16_t>(arena.allocate(0x100).value);
    ASSERT_TRUE(arena.allocate(0x100).ok()); // keeps the freed pair apart from the rest
    ASSERT_TRUE(arena.free(a).ok());
    ASSERT_TRUE(arena.free(b).ok());
    // Two blocks of 0x100 and the header between them make 0x201 paragraphs. The larger free block
    // above could hold this too, so it's the address `a` that proves the join.
    const DosResult joined = arena.allocate(0x201);
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(joined.value, a);
}

TEST(MemoryArena, GrowingPastTheFreeSpaceFailsAndLeavesTheBlockAlone) {
    MemoryArena arena;
    ASSERT_TRUE(arena.resize(psp, 0x1000).ok());
    const DosResult r = arena.resize(psp, 0xF000);
    EXPECT_EQ(r.error(), DosError::InsufficientMemory);
    EXPECT_EQ(control_block(arena, psp - 1).paragraphs, 0x1000);
    // The offer counts the free block's header as well, since growing into that block swallows it.
    EXPECT_EQ(r.bx, MemoryArena::end_segment - psp);
    EXPECT_TRUE(arena.resize(psp, r.bx).ok()); // exactly what it offered
    EXPECT_EQ(control_block(arena, psp - 1).type, 'Z');
}

TEST(MemoryArena, CallsOnSomethingThatIsNoBlockAreRefused) {
    MemoryArena arena;
    EXPECT_EQ(arena.free(psp + 5).error(), DosError::InvalidBlock);
    EXPECT_EQ(arena.resize(0x9000, 1).error(), DosError::InvalidBlock);
    // 'X' is neither 'M' nor 'Z', so the walk along the chain can't get past this header.
    arena.write(psp + MemoryArena::initial_program_paragraphs, 0, 'X'); // trash the last header
    EXPECT_EQ(arena.allocate(1).error(), DosError::ArenaTrashed);
}

TEST(MemoryArena, AccessesPast640KReadFFAndDropWrites) {
    MemoryArena arena;
    arena.write(0xA000, 0, 0x12);
    EXPECT_EQ(arena.read(0xA000, 0), 0xFF);
    // 0x9FFF:0x000F and 0x9000:0xFFFF are the same byte, linear 0x9FFFF, the last one below 640K.
    arena.write(0x9FFF, 0x000F, 0x34);
    EXPECT_EQ(arena.read(0x9000, 0xFFFF), 0x34);
}

} // namespace
} // namespace zq
