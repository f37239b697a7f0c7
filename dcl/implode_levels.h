#pragma once
// What each compression level does: which search, how hard it tries, and which parse.
#include "dcl/match_finder.h"

#include <array>

namespace zq::dcl {

enum class ParseKind : std::uint8_t { Lazy, Optimal };

struct LevelSettings {
    SearchLimits search;
    ParseKind parse;
};

// Levels 1 to 9, fastest first. The lazy levels search only where no copy is taken; the others
// search every position and take the cheapest path. Chains cap their walk at `depth`; the tree
// needs no cap on periodic data, and at level 9 tries every position in the window, so that the
// parse is the exact optimum over all the window's matches. From level 6 on, a copy counts as
// long enough only at 64 bytes or more: module and picture data repeat in long stretches, where a
// shorter cut-off both misses the longer copies further back and stops the parse from searching
// inside.
inline constexpr std::array<LevelSettings, 9> level_settings = {{
    {{SearchKind::Chains, 4, 16}, ParseKind::Lazy},
    {{SearchKind::Chains, 8, 32}, ParseKind::Lazy},
    {{SearchKind::Chains, 4, 16}, ParseKind::Optimal},
    {{SearchKind::Chains, 8, 32}, ParseKind::Optimal},
    {{SearchKind::Chains, 12, 32}, ParseKind::Optimal},
    {{SearchKind::Chains, 16, 64}, ParseKind::Optimal},
    {{SearchKind::Tree, 24, 96}, ParseKind::Optimal},
    {{SearchKind::Tree, 256, 518}, ParseKind::Optimal},
    {{SearchKind::Tree, 4096, 518}, ParseKind::Optimal},
}};

} // namespace zq::dcl
