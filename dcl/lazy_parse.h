#pragma once
// The fast parse: the longest match at each position, taken unless the next position has a
// longer one that pays for the literal before it, and given up its last byte when the copy that
// starts there instead pays for that. The positions inside a taken copy are entered but not
// searched.
#include "dcl/cost_model.h"
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"

#include <cstdint>
#include <vector>

namespace zq::dcl {

class LazyParser {
  public:
    // `costs` decides whether a short copy beats its literals; a copy of `nice_length` bytes is
    // taken without looking further. Every search tries the finder's own depth.
    LazyParser(MatchFinder& finder, const CostModel& costs, unsigned nice_length)
        : finder_(finder), costs_(costs), nice_length_(nice_length) {}

    // Prices the parse from here on by `costs`, once the stream's literal mode is settled.
    void set_costs(const CostModel& costs) { costs_ = costs; }

    // Appends steps from `position` (whose byte `here` points at) until they reach `stop` or
    // further; the input is readable up to `end`, which ends it when `stop` is `end`. Returns where
    // the steps end. Every position before that has been entered into the finder.
    std::int64_t parse(const std::uint8_t* here, std::int64_t position, std::int64_t stop,
                       std::int64_t end, std::vector<Step>& steps);

  private:
    // What a searched position offers: the copy to take there (length 0: none is worth its bits),
    // and the nearest distance of a copy one byte shorter (0: none within reach).
    struct Offer {
        unsigned length = 0;
        unsigned distance = 0;
        unsigned shorter_distance = 0;
    };
    Offer find(const std::uint8_t* here, std::int64_t position, std::int64_t end);
    int literals(const std::uint8_t* here, unsigned count) const; // in bits
    int price(unsigned length, unsigned distance) const;          // in bits

    MatchFinder& finder_;
    CostModel costs_;
    unsigned nice_length_;
    std::vector<Match> found_;
};

} // namespace zq::dcl
