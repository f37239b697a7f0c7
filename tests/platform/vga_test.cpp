/*
 * Exercises the emulated VGA as a program sees it, through its ports and the 64 KB memory window,
 * and as the host sees it, through finished frames. The DAC tests depend on the order of port
 * writes, because an index and a component counter carry over from one access to the next. The
 * retrace tests poll the status port and rely on each access moving the clock. The last tests
 * follow text, fades and blanking into the frame.
 */
#include "pc_fixture.h"
#include "platform/detail/costs.h"

namespace zq::test {
namespace {

class VgaTest : public PcTest {
  protected:
    // The index is written once; the card moves on by itself after every third component, so a
    // longer list fills the entries that follow.
    void write_dac(std::uint8_t index, std::initializer_list<std::uint8_t> components) {
        pc().out(dac_write_index_port, index);
        for (auto c : components) pc().out(dac_data_port, c);
    }
    std::array<std::uint8_t, 3> dac_entry(int i) {
        const auto& d = pc().vga().dac();
        return {d[i * 3], d[i * 3 + 1], d[i * 3 + 2]};
    }
    // The time at which bit 3 of the input status next goes to `level`, found by polling.
    Nanos poll_retrace_until(bool level) {
        // Nothing limits this loop: it ends because each port read moves emulated time on. The
        // time returned is that after the read which saw the change, so it is slightly late.
        while (((pc().in(input_status_port)&vertical_retrace_bit) != 0) != level) {
        }
        return now();
    }
};

TEST_F(VgaTest, DacWritesAdvanceThroughComponentsAndWrapPast255) {
    // Nine components fill entries 254, 255 and, after the wrap, 0. The index is then left at 1.
    write_dac(254, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(dac_entry(254), (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(dac_entry(255), (std::array<std::uint8_t, 3>{4, 5, 6}));
    EXPECT_EQ(dac_entry(0), (std::array<std::uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(pc().in(dac_write_index_port), 1);
}

TEST_F(VgaTest, DacKeepsSixBitsOfEachComponent) {
    // The middle value tells masking from clamping: 40h has none of the low six bits set and
    // becomes 0, not 63.
    write_dac(7, {0xFF, 0x40, 0x3F});
    EXPECT_EQ(dac_entry(7), (std::array<std::uint8_t, 3>{63, 0, 63}));
}

TEST_F(VgaTest, SettingAnIndexRestartsTheComponentCounter) {
    // This leaves entry 5 with one component of three. If the counter were not restarted, the next
    // write would give 10, 20, 21.
    write_dac(5, {10});
    write_dac(5, {20, 21, 22});
    EXPECT_EQ(dac_entry(5), (std::array<std::uint8_t, 3>{20, 21, 22}));
}

TEST_F(VgaTest, DacReadsFollowTheReadIndexAndTheStateTellsTheDirection) {
    write_dac(10, {1, 2, 3, 4, 5, 6});
    // Reading this port gives the DAC's state and not the index: 0 after a write index was set, 3
    // after a read index.
    EXPECT_EQ(pc().in(dac_read_index_port), 0x00); // last index set: the write index
    pc().out(dac_read_index_port, 10);
    EXPECT_EQ(pc().in(dac_read_index_port), 0x03);
    std::array<std::uint8_t, 4> read{};
    // Four reads take all of entry 10 and the first component of entry 11, so the read index has
    // moved on by one.
    for (auto& r : read) r = pc().in(dac_data_port);
    EXPECT_EQ(read, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(pc().vga().dac_read_index(), 11);
    // The write index is untouched by reads.
    EXPECT_EQ(pc().in(dac_write_index_port), 12);
}

TEST_F(VgaTest, TheWindowShowsTheSelectedPartOfDisplayMemory) {
    Vga& vga = pc().vga();
    vga.set_window_base(3 * Vga::window_size);
    vga.write_window(5, 0xAB);
    EXPECT_EQ(vga.memory()[3 * Vga::window_size + 5], 0xAB);
    EXPECT_EQ(vga.read_window(5), 0xAB);
    vga.set_window_base(0);
    // The byte written is still in memory; zero here shows that the window has moved and not the
    // data.
    EXPECT_EQ(vga.read_window(5), 0x00);
}

TEST_F(VgaTest, AWindowPastDisplayMemoryDropsWritesAndReadsFF) {
    Vga& vga = pc().vga();
    vga.set_window_base(16 * Vga::window_size);
    vga.write_window(0, 0x55);
    const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
    // The three bytes end exactly at FFFFh, so the block itself fits the window and only the base
    // puts it out of range.
    vga.write_window(0xFFFD, bytes);
    EXPECT_EQ(vga.read_window(0), 0xFF);
    // Every byte must still be zero, which also rules out a write that wrapped round to the start
    // of memory.
    EXPECT_EQ(std::count(vga.memory().begin(), vga.memory().end(), 0), Vga::memory_size);

    // A window that straddles the end: its first 4 KB are the last of display memory.
    vga.set_window_base(Vga::memory_size - 4096);
    // 0FFFh is the last byte that exists, and 1000h, one further, is already past the end.
    vga.write_window(0x0FFF, 0x11);
    vga.write_window(0x1000, 0x22);
    EXPECT_EQ(vga.memory()[Vga::memory_size - 1], 0x11);
    EXPECT_EQ(vga.read_window(0x1000), 0xFF);
}

// lines is the whole frame with its blanked lines, which is why mode 13h has 449 and not 200.
struct RetraceCase {
    std::uint8_t mode;
    int hz;
    int lines;
};

void PrintTo(const RetraceCase& c, std::ostream* os) {
    *os << "mode " << std::hex << int(c.mode);
}

class RetraceTest : public VgaTest, public ::testing::WithParamInterface<RetraceCase> {};

TEST_P(RetraceTest, BitThreeIsOnForTwoLinesOfEachFrame) {
    const auto [mode, hz, lines] = GetParam();
    pc().video_bios().set_mode(mode);
    // Polling may begin in the middle of a retrace, so it is left first; otherwise start would not
    // be the beginning of one.
    poll_retrace_until(false);
    const Nanos start = poll_retrace_until(true);
    const Nanos end = poll_retrace_until(false);
    const Nanos next = poll_retrace_until(true);
    const Nanos period = host::seconds / hz;
    // Each time is found only to within a port access, and a difference has two such times.
    const Nanos slack = 2 * costs::port_access;
    EXPECT_NEAR(static_cast<double>(next - start), static_cast<double>(period), slack);
    // At 70 Hz a frame lasts 14.29 ms, and two of its 449 lines about 64 µs.
    EXPECT_NEAR(static_cast<double>(end - start), static_cast<double>(period * 2 / lines), slack);
}

INSTANTIATE_TEST_SUITE_P(Modes, RetraceTest,
                         ::testing::Values(RetraceCase{0x03, 70, 449}, RetraceCase{0x12, 60, 525},
                                           RetraceCase{0x13, 70, 449}, RetraceCase{0x5F, 60, 525}));

TEST_F(VgaTest, PollingForTheRetraceWaitsInsteadOfSpinning) {
    pc().video_bios().set_mode(0x13);
    poll_retrace_until(true);
    int reads = 0;
    bool left_retrace = false;
    for (;;) {
        ++reads;
        const bool on = pc().in(input_status_port)&vertical_retrace_bit;
        // The loop starts inside a retrace, so the bit must be seen off before on counts. The
        // reads therefore cover one whole frame.
        if (!on) left_retrace = true;
        if (on && left_retrace) break;
        // This keeps a machine whose bit never changes from hanging the test. 5,000 reads of 6 µs
        // would be 30 ms, about two frames.
        ASSERT_LT(reads, 5000);
    }
    // A frame of 14 ms would be thousands of 6 µs reads if the machine spun.
    EXPECT_LT(reads, 50);
}

TEST_F(VgaTest, AFadeOf64StepsOver256EntriesLastsAboutHalfASecond) {
    pc().video_bios().set_mode(0x5F);
    const Nanos start = now();
    for (int step = 0; step < 64; ++step) {
        // Four port writes of 6 µs and a spin of 6.25 µs make about 30 µs an entry; 64 × 256
        // entries then take close to 0.5 s.
        for (int i = 0; i < 256; ++i) {
            pc().out(dac_write_index_port, static_cast<std::uint8_t>(i));
            for (int c = 0; c < 3; ++c) pc().out(dac_data_port, static_cast<std::uint8_t>(step));
            pc().timer().spin(5);
        }
    }
    const double seconds = static_cast<double>(now() - start) / host::seconds;
    RecordProperty("fade_seconds", std::to_string(seconds));
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 0.6);
    // Meanwhile the picture was presented at the retraces, about 30 times.
    EXPECT_GT(host().frame_times.size(), 25u);
}

TEST_F(VgaTest, TextModeCellsAreNineDotsWideAndOnlyLineCharactersFillTheNinth) {
    Vga& vga = pc().vga();
    // The attribute 1Fh holds the background, 1, in its high digit and the foreground, 15, in its
    // low one.
    vga.put_character(0, 0, 0xC4, 0x1F); // a line character, white on blue
    vga.put_character(0, 1, 'A', 0x1F);
    const host::Frame f = vga.frame();
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 400);
    const auto pixel = [&f](int x, int y) { return f.pixels[y * f.width + x]; };
    EXPECT_EQ(pixel(0, 0), 0x3F);  // white: attribute 15 through palette register 15
    EXPECT_EQ(pixel(8, 0), 0x3F);  // the ninth column repeats the eighth
    EXPECT_EQ(pixel(17, 0), 0x01); // not for 'A': background blue (palette register 1)
    // Row 1 of the test glyph holds the character's bits: 'A' = 01000001.
    EXPECT_EQ(pixel(9 + 0, 1), 0x01);
    // The second cell starts at dot 9 and the highest bit is leftmost, so 01000001 lights its
    // columns 1 and 7.
    EXPECT_EQ(pixel(9 + 1, 1), 0x3F);
    EXPECT_EQ(pixel(9 + 7, 1), 0x3F);
    // Blue 42 shows as (42 × 255 + 31) / 63.
    EXPECT_EQ(f.colours[1 * 3 + 2], (42 * 255 + 31) / 63);
    // The largest component, 63, gives exactly 255: adding 31 rounds to the nearest value without
    // passing the top.
    EXPECT_EQ(f.colours[0x3F * 3], 255);
}

TEST_F(VgaTest, TextFadesWithTheDac) {
    pc().vga().put_character(0, 0, 'X', 0x07);
    write_dac(7, {0, 0, 0}); // attribute 7 goes through DAC entry 7
    const host::Frame f = pc().vga().frame();
    // The pixel keeps its number, 7; only the colour behind that number has gone black. A fade
    // therefore needs no redrawing of the text.
    EXPECT_EQ(f.pixels[0], 7);
    EXPECT_EQ(f.colours[7 * 3], 0);
}

TEST_F(VgaTest, RefreshOffShowsBlackUntilItIsOnAgain) {
    pc().video_bios().refresh_control(1);
    // The host learns of the blanking only with the next frame presented. The spin lasts 25 ms,
    // longer than a frame of 14.3 ms, so one is sure to come.
    pc().timer().spin(20'000); // past a retrace
    EXPECT_TRUE(host().last_frame.blank);
    pc().video_bios().refresh_control(0);
    pc().timer().spin(20'000);
    EXPECT_FALSE(host().last_frame.blank);
}

} // namespace
} // namespace zq::test
