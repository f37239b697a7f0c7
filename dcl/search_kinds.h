/*
 * Declares one factory for each search, both returning the shared MatchFinder interface;
 * make_match_finder passes them `hash_bits` from 8 to 16.
 */
#pragma once
// The two match searches behind make_match_finder.
#include "dcl/match_finder.h"

namespace zq::dcl::search {

std::unique_ptr<MatchFinder> make_chain_finder(unsigned window, SearchLimits limits,
                                               unsigned hash_bits);
std::unique_ptr<MatchFinder> make_tree_finder(unsigned window, SearchLimits limits,
                                              unsigned hash_bits);

} // namespace zq::dcl::search
