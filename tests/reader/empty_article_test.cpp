// An article of no bytes at all: its stream is empty, so the end marker lands at the start of the
// work buffer and the reader shows one empty page.
#include "reader_run.h"
#include "screen_reading.h"
#include "tests/fixture/fixture_content.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

constexpr const char* empty_article = R"(
idle
key n
idle
key 1
idle
click 320 240
idle
click 134 440
idle
click 134 440         # page 3
idle
wait 50
click 40 152          # row 2, the empty article
idle
wait 50
shot empty
click 134 440 right   # the last page of one: nothing
wait 300
shot empty-still
click 200 440         # Back
idle
wait 50
shot menu-again
click 457 440
wait 3000
)";

// The pixels that differ from the background fit in the pointer's 16×16.
testing::AssertionResult background_alone(const host::Frame& frame) {
    if (frame.width != 640 || frame.blank) return testing::AssertionFailure() << "no picture";
    const std::vector<std::uint8_t> background = fixture::background_pixels();
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int i = 0; i < 640 * 480; ++i) {
        if (frame.pixels[i] == background[i]) continue;
        left = std::min(left, i % 640);
        right = std::max(right, i % 640);
        top = std::min(top, i / 640);
        bottom = std::max(bottom, i / 640);
    }
    if (right - left >= 16 || bottom - top >= 16)
        return testing::AssertionFailure()
               << "drawn over from " << left << "," << top << " to " << right << "," << bottom;
    return testing::AssertionSuccess();
}

TEST(EmptyArticle, ShowsTheBackgroundAloneAndBackReturnsToTheMenu) {
    const MenuEntry& entry = fixture_tables().menu[menu_index(2, 2)];
    ASSERT_EQ(entry.kind, 1);
    ASSERT_TRUE(fixture_stream(entry.offset()).empty());

    const ReaderRun run = run_fixture("empty-article", empty_article);
    const host::Frame& empty = run.shot("empty");
    EXPECT_TRUE(background_alone(empty));
    // Faded in all the way, to the menu's own colours.
    EXPECT_EQ(shown_colour(empty, 255), (std::array<std::uint8_t, 3>{235, 186, 255}));
    // No fade either: mid-way through one the colours would be dark.
    EXPECT_TRUE(background_alone(run.shot("empty-still")));
    EXPECT_EQ(run.shot("empty-still").colours, empty.colours);

    const host::Frame& menu = run.shot("menu-again");
    EXPECT_EQ(screen_text(menu, 73, 5, 3, 255), "3/5");
    EXPECT_EQ(screen_text(menu, 4, 9, 9, 254), "?res cikk");
    EXPECT_EQ(run.outcome.exit_code, 0);
    EXPECT_EQ(run.host->error_text(), "");
}

} // namespace
} // namespace zq::test
