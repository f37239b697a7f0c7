// Explode on arbitrary bytes: never a step outside the buffers, and the library, the kit with
// whole reads and the kit with short reads all agree.
#include "dcl/explode.h"
#include "fuzz/kit_run.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zq;
    const std::span<const std::uint8_t> input(data, size);
    const auto library = dcl::explode(input);
    const auto whole = fuzz::run_kit(input, 2048);
    if ((whole.result == 0) != library.ok()) fuzz::fail("the kit and the library disagree");
    if (library.ok() && whole.output != library.bytes) fuzz::fail("the kit's output differs");
    if (whole.result != 0 && whole.result != static_cast<std::uint16_t>(library.error))
        fuzz::fail("the kit reports another fault");
    const auto piecewise = fuzz::run_kit(input, 1 + size % 13);
    if (piecewise.result != whole.result) fuzz::fail("short reads change the result");
    if (whole.result == 0 && piecewise.output != whole.output)
        fuzz::fail("short reads change the output");
    return 0;
}
