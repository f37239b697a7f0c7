/*
 * Adapts callbacks that take a buffer and a pointer to its byte count to the span callbacks of the
 * decoder, and narrows the decoder's outcome to 16 bits.
 */
#include "platform/explode.h"

#include <algorithm>

namespace zq::platform {

static_assert(dcl::explode_read_size == explode_read_request);
static_assert(dcl::explode_chunk_size == explode_write_chunk);

std::uint16_t explode(ExplodeRead read, ExplodeWrite write, ExplodeWorkArea& work_area) {
    auto pull = [&](std::span<std::uint8_t> buffer) -> std::size_t {
        std::uint16_t count = static_cast<std::uint16_t>(buffer.size());
        const std::uint16_t placed = read(buffer.data(), &count);
        // An answer larger than the request is cut to the buffer's size.
        return std::min<std::size_t>(placed, buffer.size());
    };
    auto push = [&](std::span<const std::uint8_t> chunk) {
        std::uint16_t count = static_cast<std::uint16_t>(chunk.size());
        write(const_cast<std::uint8_t*>(chunk.data()), &count);
        return true;
    };
    return static_cast<std::uint16_t>(dcl::explode(pull, push, work_area.decoder));
}

} // namespace zq::platform
