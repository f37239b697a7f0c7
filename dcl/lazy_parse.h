#pragma once
// The fast parse: the longest match at each position, taken unless the next position has a
// longer one that pays for the literal before it, and the positions inside a taken copy entered
// but not searched.
#include "dcl/cost_model.h"
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"

#include <cstdint>
#include <vector>

namespace zq::dcl {

class LazyParser {
  public:
    // `costs` decides whether a short copy beats its literals; a copy of `nice_length` bytes is
    // taken without looking at the next position.
    LazyParser(MatchFinder& finder, const CostModel& costs, unsigned nice_length, unsigned depth)
        : finder_(finder), costs_(costs), nice_length_(nice_length), depth_(depth) {}

    // Appends steps from `position` (whose byte `here` points at) until they reach `stop` or
    // further; the input is readable up to `end`, which ends it when `stop` is `end`. Returns where
    // the steps end. Every position before that has been entered into the finder.
    std::int64_t parse(const std::uint8_t* here, std::int64_t position, std::int64_t stop,
                       std::int64_t end, std::vector<Step>& steps);

  private:
    // The copy to take at a position (length 0: none is worth its bits).
    struct Best {
        unsigned length = 0;
        unsigned distance = 0;
    };
    Best find(const std::uint8_t* here, std::int64_t position, std::int64_t end);
    bool worth(const std::uint8_t* here, unsigned length, unsigned distance) const;
    int price(const Best& copy) const; // in bits

    MatchFinder& finder_;
    CostModel costs_;
    unsigned nice_length_;
    unsigned depth_;
    std::vector<Match> found_;
};

} // namespace zq::dcl
