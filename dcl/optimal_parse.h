#pragma once
// Choosing literals and copies: the cheapest path through the graph whose nodes are the input's
// positions and whose edges are a literal or one of the matches found there, priced in bits by the
// format's fixed codes. The codes never adapt, so a forward pass finds the exact optimum over the
// matches it is given.
#include "dcl/cost_model.h"
#include "dcl/match_finder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::dcl {

// The matches found at a run of consecutive positions, in find()'s order at each.
class MatchTable {
  public:
    std::span<const Match> at(std::size_t position) const {
        return {matches_.data() + starts_[position], matches_.data() + starts_[position + 1]};
    }
    std::size_t positions() const { return starts_.size() - 1; }
    // The same lists for a pass over many positions: those of position p run from
    // `listed()[starts()[p]]` up to `listed()[starts()[p + 1]]`.
    const Match* listed() const { return matches_.data(); }
    const std::uint32_t* starts() const { return starts_.data(); }

    // The matches of the next position go to the returned list, then end_position() closes it.
    std::vector<Match>& next_position() { return matches_; }
    void end_position() { starts_.push_back(static_cast<std::uint32_t>(matches_.size())); }
    // Forgets the first `count` positions.
    void drop_front(std::size_t count);
    // Takes on the positions of `next`, which follow this table's, and empties it.
    void append(MatchTable& next);

  private:
    std::vector<std::uint32_t> starts_{0};
    std::vector<Match> matches_;
};

// One step of the chosen path: a literal (length 1, distance 0) or a copy.
struct Step {
    std::uint16_t length = 0;
    std::uint16_t distance = 0;
};

// Keeps its price and path arrays from block to block.
class OptimalParser {
  public:
    // A coarse parse offers a copy only at its full length and at the longest length that costs
    // less: a fraction of the work, a little larger.
    explicit OptimalParser(bool coarse = false) : coarse_(coarse) {}

    // The cheapest steps through `data`, whose first byte is the input's `position` and the
    // table's position `first`, none reaching past its end. Returns their cost in bits; `steps` is
    // replaced.
    std::uint64_t parse(std::span<const std::uint8_t> data, std::int64_t position,
                        const MatchTable& matches, std::size_t first, const CostModel& costs,
                        std::vector<Step>& steps);

  private:
    // The cheapest known price of the first n bytes in the low 32 bits, and the step that arrives
    // there at that price above them: one word, which an offer reads, selects and writes whole.
    using Node = std::uint64_t;
    std::vector<Node> nodes_;
    bool coarse_;
};

} // namespace zq::dcl
