/*
 * Builds a file image in memory: fields are split into bytes and added at the end of one growing
 * vector, so the order of calls is the order in the file.
 */
#pragma once
// Appends little- and big-endian fields to a file image.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zq::pictures {

class ByteWriter {
  public:
    // Keeps the low eight bits: 0x1FF is stored as 0xFF.
    void u8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void le16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void le32(std::uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    }
    void be16(unsigned v) {
        u8((v >> 8) & 0xFF);
        u8(v & 0xFF);
    }
    void be32(std::uint32_t v) {
        be16(v >> 16);
        be16(v & 0xFFFF);
    }
    void text(std::string_view s) {
        for (char c : s) u8(static_cast<unsigned char>(c));
    }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }

    std::size_t size() const { return bytes_.size(); }
    // Moves the bytes out, so it must be the last call; read size() before it.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace zq::pictures
