// The save mode as a user goes through it: the pointer's other image, the files that clicks on
// rows write, the rows and buttons that do nothing, the pages turned meanwhile.
#include "menu_rig.h"

#include "archive/content_archive.h"
#include "data/pointer_images.h"
#include "dcl/explode.h"
#include "menu/save_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace zq::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct SaveRig {
    explicit SaveRig(const std::string& script) : SaveRig(script, compiled_issue()) {}
    // `issue`'s tables must outlive the rig.
    SaveRig(const std::string& script, const IssueData& issue)
        : rig(script), archive(rig.pc, rig.issue, rig.work_buffer, *work_area),
          save(rig.pc, rig.screen, rig.pointer, rig.input, rig.menu, issue, archive) {}

    // The item's stream as the codec itself decodes it from the archive.
    Bytes decoded(std::size_t page, std::size_t row) const {
        const MenuEntry& entry = rig.issue.menu[menu_index(page, row)];
        const Bytes whole = read_file(rig.scratch.path() / "ZQ#49.EXE");
        return dcl::explode(std::span(whole).subspan(entry.offset(), entry.length())).bytes;
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& f : fs::directory_iterator(rig.scratch.path()))
            names.insert(f.path().filename().string());
        return names;
    }

    MenuRig rig;
    std::unique_ptr<platform::ExplodeWorkArea> work_area =
        std::make_unique<platform::ExplodeWorkArea>();
    ContentArchive archive;
    SaveMode save;
};

// True when the frame shows `image` with its top-left pixel at (x, y).
bool shows_pointer(const host::Frame& frame, const PointerImage& image, int x, int y) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (image[r * 16 + c] != 0 &&
                frame.pixels[static_cast<std::size_t>(y + r) * 640 + x + c] != image[r * 16 + c])
                return false;
    return true;
}

TEST(SaveMode, ClicksOnRowsWriteTheirItemsUnderNumberedNames) {
    SaveRig r("click 280 440\n" // the save button, seen by the menu
              "wait 600\n"
              "shot entered\n"
              "click 100 150\n" // page 0 row 2, a text
              "wait 20\n"
              "click 100 150\n" // the same again
              "wait 20\n"
              "click 100 262\n" // row 9, a picture
              "wait 20\n"
              "click 100 112\n" // row 0, a label
              "wait 20\n"
              "click 460 440\n" // Quit, ignored
              "wait 20\n"
              "click 370 440\n" // the music button, ignored
              "wait 20\n"
              "click 200 440\n" // Back, ignored
              "wait 20\n"
              "click 130 440 right\n" // one page on, even with the right button
              "wait 1500\n"
              "click 100 150\n" // page 1 row 2, a file row
              "wait 20\n"
              "click 100 208\n" // page 1 row 6, a text
              "wait 20\n"
              "shot turned\n"
              "click 130 440\n" // page 2
              "wait 1500\n"
              "click 400 150\n" // page 2 row 20, a text in the right column
              "wait 20\n"
              "click 100 440 right\n" // back to page 1, one page only
              "wait 1500\n"
              "click 280 440\n" // leave
              "wait 600\n"
              "shot left\n");
    ASSERT_EQ(r.rig.input.wait_action(), Action::of(ActionCode::SaveMode));
    const std::set<std::string> before = r.files();
    EXPECT_TRUE(r.rig.until_script_ends([&] {
        r.save.run_save_mode();
        // The main loop draws nothing when the mode ends; the reader waits for the next press.
        r.rig.input.wait_action();
    }));

    std::set<std::string> written = r.files();
    for (const auto& name : before) written.erase(name);
    EXPECT_EQ(written, (std::set<std::string>{"ZQ49TEXT.002", "ZQ49G009.PCX", "ZQ49TEXT.042",
                                              "ZQ49TEXT.092"}));
    const fs::path dir = r.rig.scratch.path();
    EXPECT_EQ(read_file(dir / "ZQ49TEXT.002"), r.decoded(0, 2));
    EXPECT_EQ(read_file(dir / "ZQ49G009.PCX"), r.decoded(0, 9));
    EXPECT_EQ(read_file(dir / "ZQ49TEXT.042"), r.decoded(1, 6));
    EXPECT_EQ(read_file(dir / "ZQ49TEXT.092"), r.decoded(2, 20));
    EXPECT_EQ(read_file(dir / "ZQ49TEXT.002").back(), 0x1A);

    // Each name keeps the number of its last save.
    EXPECT_EQ(std::string(r.save.text_name().data()), "ZQ49TEXT.092");
    EXPECT_EQ(std::string(r.save.picture_name().data()), "ZQ49G009.PCX");
    EXPECT_EQ(r.save.save_row(), 20);
    // The page turned in the mode is still the one on show.
    EXPECT_EQ(r.rig.menu.menu_page(), 1);
    EXPECT_TRUE(r.rig.cell_shows(73, 5, '2', 255));

    // The pointer wears the save-mode image from entering, one pixel left, to leaving, also
    // after a page redraw; then the arrow again, at the same place.
    const host::Shot* entered = r.rig.host.shot("entered");
    const host::Shot* turned = r.rig.host.shot("turned");
    const host::Shot* left = r.rig.host.shot("left");
    ASSERT_TRUE(entered && turned && left);
    EXPECT_TRUE(shows_pointer(entered->frame, save_mode_pointer, 279, 440));
    EXPECT_TRUE(shows_pointer(turned->frame, save_mode_pointer, 100, 208));
    EXPECT_TRUE(shows_pointer(left->frame, normal_pointer, 279, 440));
    EXPECT_EQ(r.rig.pointer.state().pointer_image, &normal_pointer);
}

TEST(SaveMode, NumbersRunToThreeDigitsOnTheLastPages) {
    // The fixture's first picture and first text, listed again on pages 3 and 4.
    const IssueData& fixture = compiled_issue();
    MenuTable table = fixture.menu;
    IssueChecks checks = fixture.checks;
    for (const auto& [to, from] : {std::pair{menu_index(3, 30), menu_index(0, 8)},
                                   std::pair{menu_index(4, 35), menu_index(0, 2)}}) {
        table[to] = table[from];
        checks.rows[to] = checks.rows[from];
    }
    const IssueData issue{table,
                          fixture.blobs,
                          fixture.archive_offset_from_end,
                          fixture.menu_palette,
                          fixture.song_line,
                          checks};
    SaveRig r("click 400 310\n" // page 3, right column row 12: row 30
              "wait 20\n"
              "click 130 440\n"
              "wait 1500\n"
              "click 400 390\n" // page 4, row 35
              "wait 20\n"
              "click 130 440\n" // Next on the last page: there is no page 5 to turn to
              "wait 1500\n",
              issue);
    r.rig.menu.set_menu_page(3);
    EXPECT_TRUE(r.rig.until_script_ends([&] { r.save.run_save_mode(); }));
    const fs::path dir = r.rig.scratch.path();
    EXPECT_EQ(read_file(dir / "ZQ49G138.PCX"), r.decoded(0, 8));
    EXPECT_EQ(read_file(dir / "ZQ49TEXT.179"), r.decoded(0, 2));
    EXPECT_EQ(r.rig.menu.menu_page(), 4);
    EXPECT_TRUE(r.rig.cell_shows(73, 5, '5', 255));
}

TEST(SaveMode, AtTheLeftEdgeTheNewImageWaitsForAMovement) {
    SaveRig r("move 0 300\n"
              "wait 600\n" // past the settling pause
              "shot entered\n"
              "move 10 300\n"
              "wait 100\n"
              "shot moved\n");
    EXPECT_TRUE(r.rig.until_script_ends([&] {
        // The pointer follows the mouse to the edge before the mode starts.
        while (r.rig.pointer.state().pointer_y != 300) r.rig.pointer.update_pointer();
        r.save.run_save_mode();
    }));
    const host::Shot* entered = r.rig.host.shot("entered");
    const host::Shot* moved = r.rig.host.shot("moved");
    ASSERT_TRUE(entered && moved);
    EXPECT_TRUE(shows_pointer(entered->frame, normal_pointer, 0, 300));
    EXPECT_TRUE(shows_pointer(moved->frame, save_mode_pointer, 10, 300));
}

TEST(SaveMode, TheSettlingPauseLastsTwentyThreeFrames) {
    SaveRig r("");
    const Nanos frame = r.rig.pc.vga().frame_period();
    const Nanos start = r.rig.pc.machine().now();
    r.save.settle_pause();
    const Nanos took = r.rig.pc.machine().now() - start;
    EXPECT_GT(took, 22 * frame);
    EXPECT_LE(took, 23 * frame);
}

} // namespace
} // namespace zq::test
