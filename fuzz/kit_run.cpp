/*
 * Feeds a byte string to the platform's explode through a read and a write callback, gathers what
 * it writes and aborts at the first breach of the callback contract. The read callback moves a
 * shared offset through the input, while the write callback fills the outcome and notes the first
 * short write. That note is checked against the result once explode returns.
 */
#include "fuzz/kit_run.h"

#include "platform/explode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zq::fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

KitOutcome run_kit(std::span<const std::uint8_t> input, std::size_t most) {
    // A heap block of exactly the contract's size: AddressSanitizer sees any step outside it.
    const auto work = std::make_unique<platform::ExplodeWorkArea>();
    const auto* begin = reinterpret_cast<const std::uint8_t*>(work.get());
    const auto* end = begin + sizeof(platform::ExplodeWorkArea);
    auto check_inside = [&](const std::uint8_t* buffer, std::uint16_t count) {
        if (buffer < begin || buffer + count > end) fail("a callback buffer outside the work area");
    };
    KitOutcome outcome;
    std::size_t offset = 0;
    bool last_write_seen = false;
    auto read = [&](std::uint8_t* buffer, std::uint16_t* count) -> std::uint16_t {
        if (*count != platform::explode_read_request) fail("a read asked for other than 2048");
        check_inside(buffer, *count);
        // The smallest of the three limits wins: with 10 bytes left and `most` at 2048, 10 are
        // placed. Once the input is used up this is 0, and the read returns 0 without copying.
        const std::size_t placed = std::min({std::size_t{*count}, most, input.size() - offset});
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(offset), placed, buffer);
        offset += placed;
        return static_cast<std::uint16_t>(placed);
    };
    auto write = [&](std::uint8_t* buffer, std::uint16_t* count) {
        if (last_write_seen) fail("a write after a short one");
        if (*count > platform::explode_write_chunk) fail("a write larger than a chunk");
        // An empty write counts as short too, so output that fills its chunks exactly still needs
        // a write of 0 bytes to end a success.
        last_write_seen = *count < platform::explode_write_chunk;
        check_inside(buffer, *count);
        outcome.output.insert(outcome.output.end(), buffer, buffer + *count);
    };
    outcome.result = platform::explode(read, write, *work);
    // Only a success must have ended in a short write; a fault may stop the output anywhere.
    if (outcome.result == 0 && !last_write_seen) fail("a success without the last short write");
    return outcome;
}

} // namespace zq::fuzz
