// Whole pictures from the program file: decoded behind a blank screen, shown in their colours
// until the press, then the menu screen put back.
#include "archive/content_archive.h"
#include "common/fatal_error.h"
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "menu/picture_viewer.h"
#include "menu_rig.h"
#include "pcx_maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t stream_offset = 333;
// Where the script leaves the pointer while the picture shows.
constexpr int pointer_x = 600;
constexpr int pointer_y = 300;
// The pointer is parked, the picture shot, then a press on the picture closes it; the press is
// held through the fade.
constexpr std::string_view viewing_script = "move 600 300\nwait 100\nshot shown\npress left\n"
                                            "wait 100\nshot fading\nrelease left\nwait 5000\n";

// The menu rig with a program file of the test's own behind the viewer: an image, then an
// archive with the picture's stream at stream_offset and more behind it. The background stays
// the fixture issue's, filled before the file is replaced.
class Viewing {
  public:
    explicit Viewing(std::string_view script = viewing_script) : rig(script) {}

    // The stream is shown as the title picture, expected to decode to what it decodes to.
    void write_program_file(const Bytes& stream) {
        item = {stream_offset, stream_check_of(dcl::explode(stream).bytes), nullptr,
                title_picture_blob};
        Bytes archive(stream_offset + stream.size() + 100, 0xA5);
        std::fill_n(archive.begin(), stream_offset, 0x5A);
        std::copy(stream.begin(), stream.end(), archive.begin() + stream_offset);
        std::ofstream file("ZQ#49.EXE", std::ios::binary | std::ios::trunc);
        const Bytes image(1000, 0x4D);
        file.write(reinterpret_cast<const char*>(image.data()), image.size());
        file.write(reinterpret_cast<const char*>(archive.data()), archive.size());
        archive_offset_from_end_ = -static_cast<std::int32_t>(archive.size());
    }

    void show() {
        const IssueData issue{rig.issue.menu,         rig.issue.blobs,     archive_offset_from_end_,
                              rig.issue.menu_palette, rig.issue.song_line, rig.issue.checks};
        archive_ = std::make_unique<ContentArchive>(rig.pc, issue, rig.work_buffer, work_area_);
        viewer_ = std::make_unique<PictureViewer>(rig.pc, rig.screen, rig.pointer, rig.work_buffer,
                                                  *archive_, rig.input, rig.background, rig.menu);
        viewer_->show_picture(item);
    }

    const host::Frame& shot(std::string_view name) {
        const host::Shot* s = rig.host.shot(name);
        if (s == nullptr) throw std::runtime_error("no shot " + std::string(name));
        return s->frame;
    }

    MenuRig rig;
    StreamItem item;

  private:
    std::int32_t archive_offset_from_end_ = 0;
    platform::ExplodeWorkArea work_area_;
    std::unique_ptr<ContentArchive> archive_;
    std::unique_ptr<PictureViewer> viewer_;
};

Bytes implode(const Bytes& file) {
    return dcl::implode(file, {dcl::LiteralMode::Binary, 4096});
}

// Pixels of a 640-wide frame that differ from `wanted`, outside the pointer's 16×16 square.
int differing_pixels(const host::Frame& frame, const Bytes& wanted, int rows) {
    int count = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool under_pointer =
                x >= pointer_x && x < pointer_x + 16 && y >= pointer_y && y < pointer_y + 16;
            const std::size_t at = static_cast<std::size_t>(y) * frame.width + x;
            if (!under_pointer && frame.pixels[at] != wanted[at]) ++count;
        }
    return count;
}

TEST(PictureViewer, ShowsThePictureInItsColoursThenPutsTheMenuBack) {
    auto v = std::make_unique<Viewing>();
    const Bytes pixels = test_pixels(640 * 480);
    const auto palette = test_palette(9);
    // Something left in display memory is cleared first.
    v->rig.pc.vga().write_window(100, 0xEE);
    v->write_program_file(implode(make_pcx(pixels, {}, palette)));
    v->show();

    const host::Frame& shown = v->shot("shown");
    EXPECT_EQ(shown.video_mode, 0x101);
    EXPECT_FALSE(shown.blank);
    EXPECT_EQ(differing_pixels(shown, pixels, 480), 0);
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(shown.colours[i], test::shown(palette[i] >> 2));

    // Faded out from the picture's own colours.
    const host::Frame& fading = v->shot("fading");
    int lit = 0;
    for (std::size_t i = 0; i < 768; ++i) {
        ASSERT_LE(fading.colours[i], test::shown(palette[i] >> 2)) << i;
        lit += fading.colours[i] > 0;
    }
    EXPECT_GT(lit, 0);

    // The menu page as it was, in the menu's colours, with the pointer kept on the screen.
    ExpectedScreen expected(v->rig.background_pixels);
    expected.text(32, 5, v->rig.menu.menu_header(), 255);
    for (int i = 0; i < 18; ++i) {
        expected.text(4, 7 + i, v->rig.issue.menu[menu_index(0, i)].title, 254);
        expected.text(44, 7 + i, v->rig.issue.menu[menu_index(0, 18 + i)].title, 254);
    }
    EXPECT_EQ(expected.differences(v->rig), "");
    EXPECT_EQ(v->rig.pc.vga().mode().number, 0x101);
    EXPECT_EQ(v->rig.pc.vga().dac(), v->rig.issue.menu_palette);
    EXPECT_TRUE(v->rig.pc.vga().refresh_on());
}

TEST(PictureViewer, APictureOf200LinesShowsIn320x200AndTheMenuComesBackIn640x480) {
    // The pointer at the top left draws over the first 32 rows as in 640×480.
    auto v =
        std::make_unique<Viewing>("move 0 0\nwait 100\nshot shown\nclick 320 100\nwait 5000\n");
    const Bytes pixels = test_pixels(320 * 200);
    v->write_program_file(implode(make_pcx(pixels, {199, 200}, test_palette(2))));
    v->show();
    const host::Frame& shown = v->shot("shown");
    EXPECT_EQ(shown.video_mode, 0x13);
    EXPECT_EQ(shown.width, 320);
    EXPECT_TRUE(
        std::equal(pixels.begin() + 32 * 320, pixels.end(), shown.pixels.begin() + 32 * 320));
    EXPECT_EQ(v->rig.pc.vga().mode().number, 0x101);
}

// Rows below a short picture show black, whatever display memory held there: the 350-row
// picture clears below itself, and all five banks are cleared before any picture.
TEST(PictureViewer, RowsBelowAShortPictureAreBlack) {
    struct Case {
        std::uint16_t ymax;
        int rows_coded;
        int black_from;
    };
    for (const Case c : {Case{350, 480, 349}, Case{399, 400, 400}}) {
        SCOPED_TRACE(c.ymax);
        auto v = std::make_unique<Viewing>();
        // Left behind in the last bank, below any short picture.
        v->rig.screen.select_bank(4);
        v->rig.pc.vga().write_window(0x7000, Bytes(4096, 0xEE));
        v->write_program_file(
            implode(make_pcx(Bytes(640 * std::size_t(c.rows_coded), 7), {c.ymax, 480}, {})));
        v->show();
        Bytes shown = v->shot("shown").pixels;
        // The stream's palette marker lands as one pixel behind the last coded row.
        if (c.rows_coded < 480) shown[640 * std::size_t(c.rows_coded)] = 0;
        Bytes wanted(640 * 480, 0);
        std::fill_n(wanted.begin(), c.black_from * 640, 7);
        EXPECT_EQ(differing_pixels({.width = 640, .height = 480, .pixels = shown}, wanted, 480), 0);
    }
}

// What the pointer saved over the menu must not be painted onto the picture by its first move.
TEST(PictureViewer, ThePointersFirstMoveOverThePicturePaintsNoPieceOfTheMenu) {
    auto v = std::make_unique<Viewing>();
    PointerState& pointer = v->rig.pointer.state();
    pointer.pointer_x = 100;
    pointer.pointer_y = 100;
    pointer.pointer_saved.fill(0xEE);
    pointer.pointer_saved_stale = 0;
    const Bytes pixels(640 * 480, 7);
    v->write_program_file(implode(make_pcx(pixels, {}, test_palette(4))));
    v->show();
    EXPECT_EQ(differing_pixels(v->shot("shown"), pixels, 480), 0);
}

TEST(PictureViewer, AMissingProgramFileIsFatalAndNamesTheFile) {
    auto v = std::make_unique<Viewing>();
    std::filesystem::remove("ZQ#49.EXE");
    try {
        v->show();
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason,
                  "cannot open ZQ#49.EXE in the current directory: No such file or directory");
    }
    EXPECT_EQ(v->rig.host.shot("shown"), nullptr);
}

// A stream that stops decoding, and one that decodes whole to other bytes than recorded: both are
// found when the stream ends, before the picture shows.
TEST(PictureViewer, ADamagedStreamIsFatalBeforeAnythingIsShown) {
    const Bytes whole = implode(make_pcx(test_pixels(640 * 480), {}, {}));
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "other bytes");
        auto v = std::make_unique<Viewing>();
        Bytes stream = whole;
        // The rest of the archive follows a cut stream: no end code in sight.
        if (cut) stream.resize(stream.size() / 2);
        v->write_program_file(stream);
        const std::uint32_t crc = v->item.expected.crc32;
        if (!cut) v->item.expected.crc32 ^= 1;
        try {
            v->show();
            FAIL() << "no FatalError";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.reason,
                      "the title picture is damaged: " +
                          (cut ? std::string("the input ends before the end-of-stream code")
                               : "its CRC-32 is " + crc32_hex(crc) + " instead of " +
                                     crc32_hex(crc ^ 1)));
        }
        EXPECT_EQ(v->rig.host.shot("shown"), nullptr);
        EXPECT_FALSE(v->rig.pc.vga().refresh_on());
        // The program file is closed again: only the standard handles stay open.
        EXPECT_TRUE(v->rig.pc.dos().open_file("ZQ#49.EXE", Dos::read_only_access).ok());
        EXPECT_EQ(v->rig.pc.dos().open_file("ZQ#49.EXE", Dos::read_only_access).value, 6u);
    }
}

} // namespace
} // namespace zq::test
