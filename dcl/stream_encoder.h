#pragma once
// Turns chosen steps into one stream's bytes, which the caller takes away as they accumulate.
#include "dcl/bit_writer.h"
#include "dcl/optimal_parse.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::dcl {

class StreamEncoder {
  public:
    // Starts the stream with its header.
    StreamEncoder(bool ascii_literals, unsigned dictionary_bits);
    StreamEncoder(const StreamEncoder&) = delete;
    StreamEncoder& operator=(const StreamEncoder&) = delete;

    // `bytes` starts at the first byte that the steps cover.
    void put(std::span<const Step> steps, const std::uint8_t* bytes);
    // The end code and the padding of the last byte.
    void finish();

    // The bytes made since the last take(); the caller empties the vector.
    std::vector<std::uint8_t>& take() {
        out_.flush();
        return bytes_;
    }
    // Whole bytes made so far, taken or not.
    std::uint64_t size() const { return taken_ + bytes_.size() + out_.held_bytes(); }
    void taken() {
        taken_ += bytes_.size();
        bytes_.clear();
    }

  private:
    bool ascii_literals_;
    unsigned dictionary_bits_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t taken_ = 0;
    BitWriter out_{bytes_};
};

} // namespace zq::dcl
