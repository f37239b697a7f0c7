/*
 * Encodes a whole input in one call, gathering each literal mode's stream in its own vector and
 * returning the one to keep.
 */
#include "dcl/implode.h"

#include <limits>

namespace zq::dcl {

std::vector<std::uint8_t> implode(std::span<const std::uint8_t> data, ImplodeOptions options) {
    std::vector<std::uint8_t> binary;
    std::vector<std::uint8_t> ascii;
    auto to_binary = [&](std::span<const std::uint8_t> bytes) {
        binary.insert(binary.end(), bytes.begin(), bytes.end());
    };
    auto to_ascii = [&](std::span<const std::uint8_t> bytes) {
        ascii.insert(ascii.end(), bytes.begin(), bytes.end());
    };
    // The lambdas are named locals because the imploder only refers to them, up to finish().
    Imploder imploder(options, to_binary, to_ascii, data.size());
    imploder.write(data);
    imploder.finish();
    // Without the moves, the conditional would copy the chosen vector.
    return imploder.smaller() == LiteralMode::Ascii ? std::move(ascii) : std::move(binary);
}

} // namespace zq::dcl
