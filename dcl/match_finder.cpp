/*
 * Chooses the chain or tree search by `limits.kind` and sizes its hash tables from the expected
 * input.
 */
#include "dcl/match_finder.h"

#include "dcl/match_bytes.h"
#include "dcl/search_kinds.h"

namespace zq::dcl {

std::unique_ptr<MatchFinder> make_match_finder(unsigned window, SearchLimits limits,
                                               std::size_t expected_size) {
    // 1000 bytes give 10 bits; 100000 would give 17, clamped to 16.
    const unsigned bits = search::hash_bits_for(expected_size);
    return limits.kind == SearchKind::Chains ? search::make_chain_finder(window, limits, bits)
                                             : search::make_tree_finder(window, limits, bits);
}

} // namespace zq::dcl
