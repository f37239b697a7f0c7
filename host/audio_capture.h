#pragma once
// Sound gathered on one 48 kHz stereo timeline: each piece lands at its emulated time, gaps stay
// silent, and pieces that overlap are mixed as a card's output stage would.
#include "host/host.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::host {

class AudioCapture {
  public:
    void add(std::span<const std::int16_t> stereo, Nanos at);
    // Interleaved left, right from emulated time 0.
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    std::vector<std::int16_t> samples_;
};

// The sample frame (left-right pair) that plays at emulated time `at`.
std::int64_t sample_frame_at(Nanos at);

} // namespace zq::host
