#pragma once
// The DOS memory control block behind the program's own block, as it stood right after the
// start-up shrink: one free block over all memory above the program. The frame takes it; every
// stop of the software player writes it back, so the player's module memory returns in one piece.
#include <array>
#include <cstdint>

namespace zq {

inline constexpr std::size_t arena_header_size = 5; // type, owner, size in paragraphs

struct ArenaHeaderCopy {
    std::uint16_t next_block_segment = 0;
    std::array<std::uint8_t, arena_header_size> saved_arena_header{};
};

} // namespace zq
