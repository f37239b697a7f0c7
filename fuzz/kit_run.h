#pragma once
// Runs the decompression kit over a byte string and checks the kit's side of the contract.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::fuzz {

struct KitOutcome {
    std::uint16_t result = 0;
    std::vector<std::uint8_t> output;
};

// Reads place at most `most` bytes each. Aborts when a read asks for anything but 2,048 bytes, a
// write is not a full chunk before the last, or a buffer lies outside the work area.
KitOutcome run_kit(std::span<const std::uint8_t> input, std::size_t most);

// Aborts with a message: a finding for the fuzzer.
[[noreturn]] void fail(const char* what);

} // namespace zq::fuzz
