#pragma once
// Appends plain numbers to a byte string, least significant bit first, as the stream packs them.
#include <cstdint>
#include <vector>

namespace zq::dcl {

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // `value` must fit in `count` bits (at most 32).
    void put(std::uint32_t value, unsigned count) {
        pending_ |= std::uint64_t{value} << pending_count_;
        pending_count_ += count;
        while (pending_count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
            pending_count_ -= 8;
        }
    }

    // Pads the last byte with zero bits.
    void finish() {
        if (pending_count_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_));
        pending_ = 0;
        pending_count_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t pending_ = 0;
    unsigned pending_count_ = 0;
};

} // namespace zq::dcl
