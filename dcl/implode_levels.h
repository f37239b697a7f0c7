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

// Levels 1 to 9, fastest first; 9 is the exact optimum over the longest matches in the window.
inline constexpr std::array<LevelSettings, 9> level_settings = {{
    {{SearchKind::Chains, 4, 16}, ParseKind::Lazy},
    {{SearchKind::Chains, 8, 32}, ParseKind::Lazy},
    {{SearchKind::Chains, 32, 64}, ParseKind::Lazy},
    {{SearchKind::Tree, 8, 32}, ParseKind::Optimal},
    {{SearchKind::Tree, 16, 64}, ParseKind::Optimal},
    {{SearchKind::Tree, 32, 128}, ParseKind::Optimal},
    {{SearchKind::Tree, 64, 258}, ParseKind::Optimal},
    {{SearchKind::Tree, 256, 518}, ParseKind::Optimal},
    {{SearchKind::Tree, 4096, 518}, ParseKind::Optimal},
}};

} // namespace zq::dcl
