/*
 * Keeps a running length and CRC-32 over bytes that arrive in pieces, and compares both with the
 * recorded values at the end. How the bytes are divided doesn't affect the result.
 */
#include "common/stream_check.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zq {

void StreamChecker::add(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    // zlib counts in uInt: a span of more is fed in pieces.
    while (!bytes.empty()) {
        const std::size_t piece =
            std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        // zlib continues from the CRC passed in, starting at 0. An empty span never gets here and
        // leaves the CRC as it was.
        crc32_ =
            static_cast<std::uint32_t>(::crc32(crc32_, bytes.data(), static_cast<uInt>(piece)));
        bytes = bytes.subspan(piece);
    }
}

std::optional<std::string> StreamChecker::fault(const StreamCheck& expected) const {
    // The length comes first, so a stream cut short is reported as such and not as a CRC mismatch.
    if (length_ != expected.length)
        return "it holds " + std::to_string(length_) + " bytes instead of " +
               std::to_string(expected.length);
    if (crc32_ != expected.crc32)
        return "its CRC-32 is " + crc32_hex(crc32_) + " instead of " + crc32_hex(expected.crc32);
    return std::nullopt;
}

StreamCheck stream_check_of(std::span<const std::uint8_t> bytes) {
    StreamChecker checker;
    checker.add(bytes);
    return {static_cast<std::uint32_t>(checker.length()), checker.crc32()};
}

std::string crc32_hex(std::uint32_t crc32) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    // Fills from the right, lowest four bits first, so leading zeros remain: 0x1A gives
    // "0000001a".
    for (std::size_t i = 0; i < text.size(); ++i)
        text[text.size() - 1 - i] = digits[(crc32 >> (4 * i)) & 0xF];
    return text;
}

} // namespace zq
