#pragma once
// The emulated DOS's chain of memory control blocks, read as the tests compare it.
#include "platform/detail/memory_arena.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace zq::test {

struct ArenaBlock {
    std::uint16_t segment = 0;
    std::uint8_t type = 0;
    std::uint16_t owner = 0;
    std::uint16_t paragraphs = 0;
    friend bool operator==(const ArenaBlock&, const ArenaBlock&) = default;
};
using ArenaChain = std::vector<ArenaBlock>;

inline void PrintTo(const ArenaBlock& block, std::ostream* out) {
    *out << std::hex << std::uppercase << block.segment << ": " << static_cast<char>(block.type)
         << " owner " << block.owner << " size " << block.paragraphs << std::dec;
}

inline ArenaChain arena_chain(const MemoryArena& arena) {
    const auto word = [&](std::uint16_t segment, std::uint16_t offset) {
        return static_cast<std::uint16_t>(arena.read(segment, offset) |
                                          arena.read(segment, offset + 1) << 8);
    };
    ArenaChain chain;
    std::uint16_t segment = MemoryArena::first_block;
    for (;;) {
        const ArenaBlock block{segment, arena.read(segment, 0), word(segment, 1), word(segment, 3)};
        chain.push_back(block);
        // A chain longer than memory has room for is a broken one: keep what was read.
        if (block.type != 'M' || chain.size() > 4096) break;
        segment = static_cast<std::uint16_t>(segment + 1 + block.paragraphs);
    }
    return chain;
}

} // namespace zq::test
