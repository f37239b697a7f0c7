#pragma once
// The PC of PcTest for the kits' tests: keys typed as a user types them, the sound kept, and a
// wait for input that never comes fails the test.
#include "tests/platform/pc_fixture.h"

#include <cstdint>

namespace zq::test {

class KitTest : public PcTest {
  protected:
    KitTest() : PcTest(test_font, WhenStarved::Throw) {}

    // The largest block DOS could give now, in paragraphs.
    std::uint16_t largest_free_block() { return pc().dos().allocate_memory(0xFFFF).bx; }
    void run_until(host::Nanos t) { pc().machine().advance_to(t); }
};

} // namespace zq::test
