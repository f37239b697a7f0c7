// Whole pictures from the program file: decoded behind a blank screen, shown in their colours
// until the press, then the menu screen put back.
#include "dcl/implode.h"
#include "pcx_maker.h"
#include "platform/fatal_error.h"
#include "screen/picture_viewer.h"
#include "tests/platform/pc_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the screen showed when the viewer waited for its press, and what it called afterwards.
class RecordingServices final : public ViewerServices {
  public:
    RecordingServices(Pc& pc, Screen& screen, Pointer& pointer)
        : pc_(pc), screen_(screen), pointer_(pointer) {}

    // Returns at once, so no key has to be scripted. The display has to be copied here because
    // show_picture puts the menu back before it returns.
    void wait_for_press() override {
        calls.push_back("wait");
        const auto memory = pc_.vga().memory();
        // 640 * 480 is 307200 bytes, a full screen at one byte per pixel. A 320x200 picture fills
        // only the first 64000 of them.
        shown_memory.assign(memory.begin(), memory.begin() + 640 * 480);
        shown_dac = pc_.vga().dac();
        shown_mode = pc_.vga().mode().number;
        shown_refresh = pc_.vga().refresh_on();
        stale_at_press = pointer_.state().pointer_saved_stale;
    }
    void init_mouse() override {
        calls.push_back("init_mouse");
        // This is the first service called after the press, so these values show the display after
        // the mode was set again and before the menu is redrawn.
        mode_after = pc_.vga().mode().number;
        refresh_after = pc_.vga().refresh_on();
        working_at_init = screen_.working_palette();
    }
    void redraw_background() override { calls.push_back("redraw_background"); }
    void draw_menu_header_and_titles() override { calls.push_back("draw_menu"); }
    void reset_buttons() override { calls.push_back("reset_buttons"); }

    std::vector<std::string> calls;
    Bytes shown_memory;
    DacTable shown_dac{};
    Palette working_at_init{};
    // The starting values here and below differ from what the tests expect, so a service that was
    // never called cannot pass for one that saw the right state.
    std::uint16_t shown_mode = 0;
    std::uint16_t mode_after = 0;
    bool shown_refresh = false;
    bool refresh_after = true;
    std::uint16_t stale_at_press = 0;

  private:
    Pc& pc_;
    Screen& screen_;
    Pointer& pointer_;
};

// With the 1000-byte image in front, the stream starts at byte 1333 of the file. The
// damaged-stream test spells out 333 in its expected message, so the two must change together.
constexpr std::uint32_t stream_offset = 333;

// A test writes the program file before it calls show, because the viewer is built there from the
// issue data, including the archive offset that write_program_file works out.
class PictureViewerTest : public test::PcTest {
  protected:
    void SetUp() override {
        PcTest::SetUp();
        // The values stay within 0 to 63, the range of a six-bit DAC entry: entry 63 is 63, entry
        // 64 is 0 again. That lets the palette be compared with the DAC without scaling.
        for (std::size_t i = 0; i < menu_palette_.size(); ++i)
            menu_palette_[i] = static_cast<std::uint8_t>(i % 64);
        pc().svga().set_mode();
        screen_ = std::make_unique<Screen>(pc(), menu_palette_);
        pointer_ = std::make_unique<Pointer>(pc(), *screen_);
        services_ = std::make_unique<RecordingServices>(pc(), *screen_, *pointer_);
    }
    void TearDown() override {
        // The viewer goes first because it was built on the others, and all of them go before the
        // machine in PcTest.
        viewer_.reset();
        services_.reset();
        pointer_.reset();
        screen_.reset();
        PcTest::TearDown();
    }

    // ZQ#49.EXE: an image, then an archive with the stream at stream_offset and more behind it.
    void write_program_file(const Bytes& stream) {
        // The filler differs before and behind the stream, and the 100 bytes behind it mean that
        // the end of the file does not mark the end of the stream.
        Bytes archive(stream_offset + stream.size() + 100, 0xA5);
        std::fill_n(archive.begin(), stream_offset, 0x5A);
        std::copy(stream.begin(), stream.end(), archive.begin() + stream_offset);
        std::ofstream file("ZQ#49.EXE", std::ios::binary);
        const Bytes image(1000, 0x4D);
        file.write(reinterpret_cast<const char*>(image.data()), image.size());
        file.write(reinterpret_cast<const char*>(archive.data()), archive.size());
        // Negative because it counts back from the end of the file. A stream of 2000 bytes gives
        // an archive of 2433 and a file of 3433; going back 2433 lands on byte 1000, just behind
        // the image.
        issue_.archive_offset_from_end = -static_cast<std::int32_t>(archive.size());
    }
    static Bytes implode(const Bytes& file) {
        return dcl::implode(file, {dcl::LiteralMode::Binary, 4096});
    }
    void show() {
        viewer_ = std::make_unique<PictureViewer>(pc(), *screen_, *pointer_, work_buffer_,
                                                  explode_work_area_, issue_.data(), *services_);
        viewer_->show_picture(stream_offset);
    }

    struct Issue {
        MenuTable menu{};
        BlobTable blobs{};
        Palette palette{};
        SongLine song{};
        std::int32_t archive_offset_from_end = 0;
        IssueData data() const { return {menu, blobs, archive_offset_from_end, palette, song}; }
    } issue_;
    Palette menu_palette_{};
    WorkBuffer work_buffer_{};
    platform::ExplodeWorkArea explode_work_area_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<RecordingServices> services_;
    std::unique_ptr<PictureViewer> viewer_;
};

TEST_F(PictureViewerTest, ShowsThePictureInItsColoursThenPutsTheMenuBack) {
    const Bytes pixels = test::test_pixels(640 * 480);
    const auto palette = test::test_palette(9);
    write_program_file(implode(test::make_pcx(pixels, {}, palette)));
    // Something left in display memory is cleared first.
    pc().vga().write_window(100, 0xEE);
    show();

    const RecordingServices& s = *services_;
    EXPECT_EQ(s.shown_memory, pixels);
    // The picture's palette has eight bits per colour and the DAC six, so 255 becomes 63. The
    // assertion stops at the first wrong entry instead of reporting hundreds.
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(s.shown_dac[i], palette[i] >> 2) << i;
    EXPECT_TRUE(s.shown_refresh);
    EXPECT_EQ(s.stale_at_press, 1);
    EXPECT_EQ(s.shown_mode, 0x101);

    // Comparing the whole list checks the order and also that each service is called exactly once.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"wait", "init_mouse", "redraw_background",
                                                 "draw_menu", "reset_buttons"}));
    // Faded out from the colours read back, the mode set again, blanked for the redraw.
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(s.working_at_init[i], palette[i] >> 2) << i;
    EXPECT_EQ(s.mode_after, 0x101);
    // Refresh is off when the redraw begins and must be on again by the time show_picture returns,
    // as checked at the end.
    EXPECT_FALSE(s.refresh_after);
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(screen_->working_palette()[i], menu_palette_[i]) << i;
    EXPECT_EQ(pc().vga().dac(), menu_palette_);
    EXPECT_TRUE(pc().vga().refresh_on());
}

TEST_F(PictureViewerTest, APictureOf200LinesShowsIn320x200AndTheMenuComesBackIn640x480) {
    const Bytes pixels = test::test_pixels(320 * 200);
    write_program_file(implode(test::make_pcx(pixels, {199, 200}, test::test_palette(2))));
    show();
    // Mode 0x13 is the VGA's 320x200 mode with 256 colours; 0x101 is the VESA 640x480 one.
    EXPECT_EQ(services_->shown_mode, 0x13);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), services_->shown_memory.begin()));
    EXPECT_EQ(services_->mode_after, 0x101);
    EXPECT_EQ(pc().vga().mode().number, 0x101);
}

TEST_F(PictureViewerTest, APictureOf350RowsEndsBlackFromRow349) {
    // All 480 rows of the source hold 7, so the black rows below must come from the viewer and not
    // from the picture data.
    write_program_file(implode(test::make_pcx(Bytes(640 * 480, 7), {350, 480}, {})));
    show();
    const Bytes& shown = services_->shown_memory;
    // Byte 349 * 640 - 1 = 223359 is the last one of row 348 and still belongs to the picture; the
    // next byte starts row 349 and must be black.
    EXPECT_EQ(shown[349 * 640 - 1], 7);
    EXPECT_TRUE(std::all_of(shown.begin() + 349 * 640, shown.end(), [](auto b) { return b == 0; }));
}

TEST_F(PictureViewerTest, AMissingProgramFileIsFatalAndNamesTheFile) {
    try {
        // No program file was written, so opening it is what fails. FAIL returns from the test
        // rather than throwing, so the handler cannot swallow it.
        show();
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason,
                  "cannot open ZQ#49.EXE in the current directory: No such file or directory");
    }
    EXPECT_TRUE(services_->calls.empty());
}

TEST_F(PictureViewerTest, ADamagedStreamIsFatalBeforeAnythingIsShown) {
    Bytes stream = implode(test::make_pcx(test::test_pixels(640 * 480), {}, {}));
    stream.resize(stream.size() / 2); // the rest of the archive follows: no end code in sight
    write_program_file(stream);
    try {
        show();
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        // Searches for a part of the message, so further detail around it does not break the test.
        EXPECT_NE(error.reason.find("the picture at archive offset 333 in ZQ#49.EXE cannot be "
                                    "decompressed"),
                  std::string::npos)
            << error.reason;
    }
    EXPECT_TRUE(services_->calls.empty());
    // The failure comes after the screen was blanked, and nothing turns the refresh on again.
    EXPECT_FALSE(pc().vga().refresh_on());
}

} // namespace
} // namespace zq
