#pragma once
// Appends plain numbers to a byte string, least significant bit first, as the stream packs them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq::dcl {

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // `value` must fit in `count` bits (at most 32). Bits go out 32 at a time.
    void put(std::uint32_t value, unsigned count) {
        pending_ |= std::uint64_t{value} << pending_count_;
        pending_count_ += count;
        if (pending_count_ >= 32) {
            const std::size_t at = out_.size();
            out_.resize(at + 4);
            std::uint8_t* bytes = out_.data() + at;
            bytes[0] = static_cast<std::uint8_t>(pending_);
            bytes[1] = static_cast<std::uint8_t>(pending_ >> 8);
            bytes[2] = static_cast<std::uint8_t>(pending_ >> 16);
            bytes[3] = static_cast<std::uint8_t>(pending_ >> 24);
            pending_ >>= 32;
            pending_count_ -= 32;
        }
    }

    // The whole bytes that put() holds back.
    unsigned held_bytes() const { return pending_count_ / 8; }

    // Writes the whole bytes held back; then pads the last byte with zero bits.
    void flush() {
        while (pending_count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
            pending_count_ -= 8;
        }
    }
    void finish() {
        flush();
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
