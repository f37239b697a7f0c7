#pragma once
// What each compression level does: which search, how hard it tries, and which parse.
#include "dcl/match_finder.h"

#include <array>

namespace zq::dcl {

enum class ParseKind : std::uint8_t {
    Lazy,    // the longest match unless the next position's is longer
    Coarse,  // the cheapest path, copies offered whole and at the longest length that costs less
    Optimal, // the cheapest path over every length of every match found
};

struct LevelSettings {
    SearchLimits search;
    ParseKind parse;
};

// Levels 1 to 9, fastest first. The lazy levels search only where no copy is taken and at the last
// byte of some copies, walk their chains deep (only candidates that share 4 bytes are on them) and
// take a long copy whole; the others search every position and take the cheapest path, levels 3 to
// 7 offering each copy only whole and at the longest length that costs less. Chains cap their walk
// at `depth`; the tree needs no cap on periodic data, and at level 9 tries every position in the
// window, so that the parse is the exact optimum over all the window's matches. From level 3 on, a
// copy counts as long enough only at 64 bytes or more: module and picture data repeat in long
// stretches, where a shorter cut-off both misses the longer copies further back and stops the parse
// from searching inside.
inline constexpr std::array<LevelSettings, 9> level_settings = {{
    {{SearchKind::Chains, 12, 518}, ParseKind::Lazy},
    {{SearchKind::Chains, 48, 518}, ParseKind::Lazy},
    {{SearchKind::Chains, 4, 64}, ParseKind::Coarse},
    {{SearchKind::Chains, 5, 64}, ParseKind::Coarse},
    {{SearchKind::Chains, 7, 64}, ParseKind::Coarse},
    {{SearchKind::Chains, 8, 64}, ParseKind::Coarse},
    {{SearchKind::Tree, 24, 96}, ParseKind::Coarse},
    {{SearchKind::Tree, 256, 518}, ParseKind::Optimal},
    {{SearchKind::Tree, 4096, 518}, ParseKind::Optimal},
}};

} // namespace zq::dcl
