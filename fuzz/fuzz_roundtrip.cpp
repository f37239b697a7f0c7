// Implode then explode on arbitrary data: the first byte picks the literal mode and dictionary,
// the rest is the data, which must come back unchanged.
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "fuzz/kit_run.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zq;
    // An empty input has no selector byte, and size - 1 below would wrap around to a huge length.
    if (size == 0) return 0;
    constexpr std::array modes = {dcl::LiteralMode::Binary, dcl::LiteralMode::Ascii,
                                  dcl::LiteralMode::Auto};
    constexpr std::array<unsigned, 3> dictionaries = {1024, 2048, 4096};
    // The first byte serves as two base-3 digits: the remainder picks the mode, the next digit the
    // dictionary. Byte 5 gives modes[2], Auto, and dictionaries[1], 2048.
    const dcl::ImplodeOptions options{.mode = modes[data[0] % 3],
                                      .dictionary = dictionaries[(data[0] / 3) % 3]};
    const std::span<const std::uint8_t> original(data + 1, size - 1);

    const auto stream = dcl::implode(original, options);
    // The length test comes first because it guards the reads of stream[0] and stream[1]. The
    // second byte holds the dictionary as a shift of 64: 4 for 1024, 5 for 2048, 6 for 4096.
    if (stream.size() < 4 || (64u << stream[1]) != options.dictionary) fuzz::fail("a wrong header");
    // With Auto the mode is not known in advance, so the header byte is not checked there.
    if (options.mode != dcl::LiteralMode::Auto &&
        stream[0] != (options.mode == dcl::LiteralMode::Ascii ? 1 : 0))
        fuzz::fail("a wrong literal mode");
    const auto library = dcl::explode(stream);
    if (!library.ok()) fuzz::fail("the library cannot explode an imploded stream");
    if (!std::equal(library.bytes.begin(), library.bytes.end(), original.begin(), original.end()))
        fuzz::fail("the round trip changed the data");
    const auto kit = fuzz::run_kit(stream, 2048);
    if (kit.result != 0 || kit.output != library.bytes) fuzz::fail("the kit disagrees");
    return 0;
}
