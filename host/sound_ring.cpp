#include "host/sound_ring.h"

#include <algorithm>
#include <cstring>

namespace zq::host {

// Writes `count` bytes behind the last, in at most two stretches: fill(to, from, length) writes
// `length` bytes at `to`, taken from offset `from` of what is appended.
template <class Fill>
std::size_t SoundRing::append(std::size_t count, Fill fill) {
    count = std::min(count, capacity - size_);
    const std::size_t tail = (head_ + size_) % capacity;
    const std::size_t first = std::min(count, capacity - tail);
    fill(bytes_.data() + tail, 0, first);
    fill(bytes_.data(), first, count - first);
    size_ += count;
    return count;
}

std::size_t SoundRing::push(std::span<const std::uint8_t> bytes) {
    return append(bytes.size(), [&](std::uint8_t* to, std::size_t from, std::size_t length) {
        if (length) std::memcpy(to, bytes.data() + from, length);
    });
}

void SoundRing::push_silence(std::size_t count) {
    append(count,
           [](std::uint8_t* to, std::size_t, std::size_t length) { std::memset(to, 0, length); });
}

std::size_t SoundRing::pull(std::span<std::uint8_t> out) {
    const std::size_t count = std::min(out.size(), size_);
    const std::size_t first = std::min(count, capacity - head_);
    std::memcpy(out.data(), bytes_.data() + head_, first);
    std::memcpy(out.data() + first, bytes_.data(), count - first);
    head_ = (head_ + count) % capacity;
    size_ -= count;
    return count;
}

} // namespace zq::host
