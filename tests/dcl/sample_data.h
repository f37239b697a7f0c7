#pragma once
// Inputs and streams that several codec tests share.
#include "dcl/explode.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zq::dcl::test {

using Bytes = std::vector<std::uint8_t>;

// The format's reference vector and what it decodes to.
Bytes reference_stream();
Bytes reference_text();

Bytes random_bytes(std::size_t size, std::uint32_t seed);
// Hungarian-looking CP437 prose with CR LF line ends.
Bytes prose(std::size_t size);
// Every 3-byte string occurs once, every 2-byte string 8 times within 512 bytes: only length-2
// copies can save anything.
Bytes only_pairs_repeat();
// Runs of one byte, each long enough for several copies of the greatest length.
Bytes long_runs(std::size_t size);

struct DamagedStream {
    std::string name;
    Bytes bytes;
    ExplodeError error;
};
inline void PrintTo(const DamagedStream& stream, std::ostream* out) {
    *out << stream.name;
}

// One stream for each fault that a stream itself can have.
std::vector<DamagedStream> damaged_streams();

} // namespace zq::dcl::test
