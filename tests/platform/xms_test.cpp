/*
 * Checks the extended memory driver: detection, the accounting of free memory, and moves together
 * with the errors they are refused with. A move has a length and two ends. An end with a non-zero
 * handle is an offset into an allocated block; with handle 0 it is either an offset into a
 * supplied buffer or a far address, which may reach the display window or conventional memory.
 * Tests allocate a block first, since its handle is needed to build the move.
 */
#include "pc_fixture.h"

#include <numeric>

namespace zq::test {
namespace {

class XmsTest : public PcTest {
  protected:
    Xms& xms() { return pc().xms(); }
    std::uint16_t allocate(std::uint16_t kb) {
        const XmsResult r = xms().allocate(kb);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(r.ok());
        return r.dx;
    }
};

TEST_F(XmsTest, DetectionAnswersOnlyWithADriver) {
    EXPECT_EQ(xms().installation_check(), 0x80);
    EXPECT_NE(xms().entry().segment, 0);
    EXPECT_TRUE(xms().version().ok());
    MachineConfig config;
    config.xms_driver = false;
    start(config);
    EXPECT_NE(xms().installation_check(), 0x80);
}

TEST_F(XmsTest, QueryAllocateAndFreeKeepTheBooks) {
    MachineConfig config;
    config.xms_free_kb = 302;
    start(config);
    XmsResult q = xms().query_free();
    EXPECT_EQ(q.ax, 302);
    EXPECT_EQ(q.dx, 302);
    // One KB too many is refused outright and takes nothing: the next request still gets all 302.
    EXPECT_EQ(xms().allocate(303).error(), xms_error::all_memory_allocated);
    const std::uint16_t handle = allocate(302);
    EXPECT_EQ(xms().block(handle).size(), 302u * 1024);
    q = xms().query_free();
    EXPECT_FALSE(q.ok());
    EXPECT_EQ(q.dx, 0);
    EXPECT_TRUE(xms().free(handle).ok());
    // A second free must fail and must not add to the total, which is 302 again below.
    EXPECT_EQ(xms().free(handle).error(), xms_error::invalid_handle);
    EXPECT_EQ(xms().query_free().dx, 302);
}

TEST_F(XmsTest, MovesBetweenAProgramBufferAndABlock) {
    const std::uint16_t handle = allocate(64);
    std::vector<std::uint8_t> work(65'006);
    std::iota(work.begin(), work.end(), std::uint8_t{0});
    // Byte i of the buffer holds i modulo 256, so the block's first byte is 6 and its last is
    // 32,773 modulo 256, or 5.
    XmsMove move;
    move.length = 32'768;
    move.source = {0, 6, work};
    move.destination = {handle, 1000, {}};
    ASSERT_TRUE(xms().move(move).ok());
    EXPECT_EQ(xms().block(handle)[1000], 6);
    EXPECT_EQ(xms().block(handle)[1000 + 32'767], static_cast<std::uint8_t>(6 + 32'767));

    std::vector<std::uint8_t> back(40'000);
    move.source = {handle, 1000, {}};
    move.destination = {0, 2, back};
    ASSERT_TRUE(xms().move(move).ok());
    EXPECT_EQ(back[2], 6);
    // The bytes on either side of the copied range stay zero, so the move wrote neither early nor
    // late.
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[2 + 32'768], 0);
}

TEST_F(XmsTest, MovesIntoTheDisplayWindowLandInTheBankShown) {
    const std::uint16_t handle = allocate(64);
    std::vector<std::uint8_t> pattern(12'288, 0x5A);
    XmsMove fill{12'288, {0, 0, pattern}, {handle, 0, {}}};
    ASSERT_TRUE(xms().move(fill).ok());
    pc().svga().set_bank(3);
    // A000:8000 is offset 8000h in the window; with bank 3 selected it lands at 3 * 65,536 +
    // 32,768 in display memory.
    XmsMove show{12'288, {handle, 0, {}}, {0, far_address(0xA000, 0x8000), {}}};
    ASSERT_TRUE(xms().move(show).ok());
    EXPECT_EQ(pc().vga().memory()[3 * 65'536 + 0x8000], 0x5A);
    EXPECT_EQ(pc().vga().memory()[3 * 65'536 + 0x8000 + 12'287], 0x5A);
    EXPECT_EQ(pc().vga().memory()[3 * 65'536 + 0x8000 + 12'288], 0x00);
    // Past the window's end is refused.
    XmsMove over{12'288, {handle, 0, {}}, {0, far_address(0xA000, 0xF000), {}}};
    EXPECT_EQ(xms().move(over).error(), xms_error::invalid_destination_offset);
}

TEST_F(XmsTest, ConventionalAddressesReachTheArena) {
    const std::uint16_t handle = allocate(4);
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4};
    pc().dos().write_memory(0x5000, 0x0010, bytes);
    // 5000h * 16 + 10h and 5001h * 16 are both 50010h.
    XmsMove up{4, {0, far_address(0x5001, 0), {}}, {handle, 10, {}}}; // the same linear address
    ASSERT_TRUE(xms().move(up).ok());
    EXPECT_EQ(xms().block(handle)[13], 4);
}

struct BadMove {
    const char* name;
    XmsMove move;
    std::uint8_t error;
};

void PrintTo(const BadMove& c, std::ostream* os) {
    *os << c.name;
}

class BadMoveTest : public XmsTest, public ::testing::WithParamInterface<BadMove> {};

TEST_P(BadMoveTest, IsRefusedWithItsError) {
    const std::uint16_t handle = allocate(1);
    // Handles are written into the case table before any block exists, so the first allocation has
    // to return 1.
    ASSERT_EQ(handle, 1); // the cases name handle 1
    EXPECT_EQ(xms().move(GetParam().move).error(), GetParam().error);
}

// Each case has a single fault, so the expected error does not depend on the order of the driver's
// checks. In past_block, 1022 + 4 is 1026, over the 1,024 bytes of the block.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMoveTest,
    ::testing::Values(
        BadMove{"odd", {3, {1, 0, {}}, {1, 100, {}}}, xms_error::invalid_length},
        BadMove{"source", {2, {9, 0, {}}, {1, 0, {}}}, xms_error::invalid_source_handle},
        BadMove{"dest", {2, {1, 0, {}}, {9, 0, {}}}, xms_error::invalid_destination_handle},
        BadMove{"past_block", {4, {1, 1022, {}}, {1, 0, {}}}, xms_error::invalid_source_offset},
        BadMove{"rom",
                {2, {1, 0, {}}, {0, far_address(0xF000, 0), {}}},
                xms_error::invalid_destination_offset}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
