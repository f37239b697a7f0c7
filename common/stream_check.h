#pragma once
// What a stream of the archive must give back: its decoded length and the CRC-32 of its decoded
// bytes, recorded by the builder beside the archive's tables; and the running count that the
// readers keep over the bytes as they come out of the decoder, to compare at the stream's end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zq {

struct StreamCheck {
    std::uint32_t length = 0;
    std::uint32_t crc32 = 0; // zlib's CRC-32; 0 for no bytes

    friend bool operator==(const StreamCheck&, const StreamCheck&) = default;
};

class StreamChecker {
  public:
    void add(std::span<const std::uint8_t> bytes);
    std::uint64_t length() const { return length_; }
    std::uint32_t crc32() const { return crc32_; }

    // What is wrong with the bytes seen against `expected` ("it holds 12 bytes instead of 14"),
    // or nothing when they match.
    std::optional<std::string> fault(const StreamCheck& expected) const;

  private:
    std::uint64_t length_ = 0;
    std::uint32_t crc32_ = 0;
};

// The check of a whole stream's decoded bytes, as the builder records it.
StreamCheck stream_check_of(std::span<const std::uint8_t> bytes);

// The CRC as the tables and the reasons write it: eight lower-case hexadecimal digits.
std::string crc32_hex(std::uint32_t crc32);

} // namespace zq
