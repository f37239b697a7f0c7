// The program-drawn pointer: its two images, and its erase, save and draw across banks.
#include "tests/screen/screen_fixture.h"

#include <array>
#include <utility>
#include <vector>

namespace zq::test {
namespace {

// These two colours are the only ink in the normal image. A zero byte is transparent: the tests
// expect the screen's own pixel to show through it.
constexpr std::uint8_t outline = 0xC5;
constexpr std::uint8_t fill = 0xFE;

using Span = std::pair<int, int>; // inclusive columns
// One image row as column spans. Columns in no span are expected to be 0, so the gaps matter as
// much as the spans.
struct ArrowRow {
    std::vector<Span> outline;
    std::vector<Span> fill;
};
// Row 1, for example, reads C5h, FEh, C5h, C5h and then twelve zeros: outline at columns 0, 2 and
// 3, fill at column 1.
const std::array<ArrowRow, 12> arrow_rows = {{
    {{{0, 1}}, {}},
    {{{0, 0}, {2, 3}}, {{1, 1}}},
    {{{0, 0}, {4, 5}}, {{1, 3}}},
    {{{0, 0}, {6, 7}}, {{1, 5}}},
    {{{0, 0}, {8, 9}}, {{1, 7}}},
    {{{0, 0}, {10, 11}}, {{1, 9}}},
    {{{0, 3}, {6, 13}}, {{4, 5}}},
    {{{4, 4}, {7, 7}}, {{5, 6}}},
    {{{5, 5}, {8, 8}}, {{6, 7}}},
    {{{0, 15}}, {}},
    {{}, {{0, 15}}},
    {{{0, 2}, {4, 15}}, {{3, 3}}},
}};

// Rows 0 to 11 are compared byte by byte with the spans; the last four rows are held only to a
// column range, a set of colours and a minimum amount of fill.
TEST(PointerImages, NormalArrowRowsAsDrawn) {
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 16; ++c) {
            std::uint8_t expected = 0;
            for (const auto& [a, b] : arrow_rows[r].outline)
                if (c >= a && c <= b) expected = outline;
            for (const auto& [a, b] : arrow_rows[r].fill)
                if (c >= a && c <= b) expected = fill;
            EXPECT_EQ(normal_pointer[r * 16 + c], expected) << "row " << r << " column " << c;
        }
    // The logo: strokes and edges only, within columns 2 to 12.
    int strokes = 0;
    for (int r = 12; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const std::uint8_t p = normal_pointer[r * 16 + c];
            if (c < 2 || c > 12) {
                EXPECT_EQ(p, 0) << r << "," << c;
            }
            EXPECT_TRUE(p == 0 || p == outline || p == fill);
            strokes += p == fill;
        }
    EXPECT_GT(strokes, 12);
}

// The hole is tested before the logo and the rest must be body colour 06h, so each of the 256
// bytes falls under exactly one rule.
TEST(PointerImages, SaveModeBlockWithLogoAndHole) {
    const auto hole = [](int r, int c) {
        return (r >= 6 && r <= 9 && c >= 6 && c <= 9) ||
               (r >= 11 && r <= 14 && (c == 7 || c == 8)) || (r == 4 && c >= 14);
    };
    const auto logo = [](int r, int c) { return r >= 1 && r <= 4 && c >= 1 && c <= 9; };
    int frame = 0;
    int letters = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const std::uint8_t p = save_mode_pointer[r * 16 + c];
            if (hole(r, c)) {
                EXPECT_EQ(p, 0) << r << "," << c;
            } else if (logo(r, c)) {
                EXPECT_TRUE(p == 0xE1 || p == 0x12) << r << "," << c;
                frame += p == 0xE1;
                letters += p == 0x12;
            } else {
                EXPECT_EQ(p, 0x06) << r << "," << c;
            }
        }
    // Framed: the logo's border is all frame colour.
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(save_mode_pointer[1 * 16 + c], 0xE1);
        EXPECT_EQ(save_mode_pointer[4 * 16 + c], 0xE1);
    }
    EXPECT_GT(letters, 4);
    // The logo has 4 × 9 = 36 pixels and its top and bottom rows take 18 of them. More frame than
    // letters therefore means that rows 2 and 3 hold some frame colour too.
    EXPECT_GT(frame, letters);
}

class PointerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        enter_graphics(3);
        // A pattern that differs from one address to the next, so any misplaced byte shows.
        for (std::uint32_t a = 0; a < 327'680; ++a) poke(a, pattern(a));
    }
    static std::uint8_t pattern(std::uint32_t a) {
        // Values run from 1 to 251, never 0, so a zero painted from an unfilled save area shows
        // up. Address 250 gives 245 and 251 gives 2. The byte one row down, or at the same offset
        // in the next bank, also differs, which exposes a wrong row or a wrong bank.
        return static_cast<std::uint8_t>((a * 7 + a / 251) % 251 + 1);
    }
    void move_pointer_to(int x, int y) {
        // The driver counts two units to a pixel, so (40, 30) becomes driver position (80, 60).
        pc().mouse().set_position(static_cast<std::uint16_t>(2 * x),
                                  static_cast<std::uint16_t>(2 * y));
    }
    // Every byte of display memory is the pattern, except the pointer image at (px, py).
    ::testing::AssertionResult shows_pointer_only_at(int px, int py, const PointerImage& image) {
        // The scan covers all five banks and not just the pointer's square, so a stray write
        // anywhere fails, even below the visible rows.
        for (std::uint32_t a = 0; a < 327'680; ++a) {
            const int x = static_cast<int>(a % 640);
            const int y = static_cast<int>(a / 640);
            std::uint8_t expected = pattern(a);
            if (x >= px && x < px + 16 && y >= py && y < py + 16) {
                const std::uint8_t ink = image[(y - py) * 16 + (x - px)];
                if (ink != 0) expected = ink;
            }
            if (pixel(a) != expected)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                                     << int{pixel(a)} << ", not " << int{expected};
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult saved_is_pattern_at(int px, int py) {
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) {
                const auto a = static_cast<std::uint32_t>((py + r) * 640 + px + c);
                // The save area is 16 × 16 in row order. It must hold what lay there before the
                // image was drawn, so it is compared with the pattern and not with display memory.
                if (pointer().state().pointer_saved[r * 16 + c] != pattern(a))
                    return ::testing::AssertionFailure() << "saved " << r << "," << c;
            }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PointerTest, StartsStaleAtTheOriginWithTheNormalImage) {
    const PointerState& s = pointer().state();
    EXPECT_EQ(s.pointer_x, 0);
    EXPECT_EQ(s.pointer_y, 0);
    EXPECT_EQ(s.pointer_saved_stale, 1);
    EXPECT_EQ(s.pointer_image, &normal_pointer);
    EXPECT_EQ(s.pointer_saved, (std::array<std::uint8_t, 256>{}));
}

// The save area starts as 256 zeros for position (0, 0). An erase that ignored the stale flag
// would paint them over the origin, and as the pattern has no zeros, the full scan would find
// them.
TEST_F(PointerTest, FirstDrawDoesNotPaintTheZerosBack) {
    move_pointer_to(40, 30);
    pointer().update_pointer();
    EXPECT_EQ(pointer().state().pointer_saved_stale, 0);
    EXPECT_TRUE(shows_pointer_only_at(40, 30, normal_pointer));
    EXPECT_TRUE(saved_is_pattern_at(40, 30));
}

struct Place {
    int x;
    int y;
};
void PrintTo(const Place& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

class PointerPlacesTest : public PointerTest, public ::testing::WithParamInterface<Place> {};

// Drawn there, then moved away and back: saved, drawn and erased without a seam.
TEST_P(PointerPlacesTest, SavedDrawnAndErasedAcrossBanks) {
    const auto [x, y] = GetParam();
    move_pointer_to(x, y);
    pointer().update_pointer();
    EXPECT_EQ(pointer().state().pointer_x, x);
    EXPECT_EQ(pointer().state().pointer_y, y);
    EXPECT_TRUE(saved_is_pattern_at(x, y));
    EXPECT_TRUE(shows_pointer_only_at(x, y, normal_pointer));

    // The image is changed while the old one is still on screen. The erase has to work from the
    // saved bytes, whichever image is current.
    pointer().state().pointer_image = &save_mode_pointer;
    // The step goes towards the middle of the screen, so (623, 472) becomes (618, 469) and stays
    // in range. The two squares share 11 columns and 13 rows; an erase that came after the draw
    // would wipe that part of the new image.
    move_pointer_to(x > 300 ? x - 5 : x + 5, y > 200 ? y - 3 : y + 3); // overlapping the old place
    pointer().update_pointer();
    EXPECT_TRUE(
        shows_pointer_only_at(x > 300 ? x - 5 : x + 5, y > 200 ? y - 3 : y + 3, save_mode_pointer));
}

// A bank ends every 65,536 bytes: 65,536 = 102 × 640 + 256, hence (256, 102). Each of the first
// four squares contains such a point, so the bank changes in the middle of an image row.
INSTANTIATE_TEST_SUITE_P(Places, PointerPlacesTest,
                         ::testing::Values(Place{250, 100},   // straddles (256, 102)
                                           Place{500, 198},   // bank 2 begins at (512, 204)
                                           Place{120, 300},   // bank 3 at (128, 307)
                                           Place{380, 400},   // bank 4 at (384, 409)
                                           Place{623, 472})); // the edges

TEST_F(PointerTest, RightAndBottomEdges) {
    pc().mouse().set_position(driver_x_max, driver_y_max);
    pointer().update_pointer();
    // 1247 / 2 = 623 and 944 / 2 = 472, the odd unit being dropped. The square then covers columns
    // 623 to 638 and rows 472 to 487.
    EXPECT_EQ(pointer().state().pointer_x, 623);
    EXPECT_EQ(pointer().state().pointer_y, 472);
    // Column 639 is never covered; rows 480-487 are drawn in the unseen memory.
    for (int y = 472; y < 488; ++y) EXPECT_EQ(pixel(639, y), pattern(y * 640 + 639));
    // Image rows 9 and 10 are solid outline and solid fill, so neither of these two bytes can be a
    // transparent zero.
    EXPECT_EQ(pixel(623, 481), normal_pointer[9 * 16]);
    EXPECT_EQ(pixel(623 + 5, 482), normal_pointer[10 * 16 + 5]);
    // Moving away must restore the rows below 480 too; the scan that follows includes them.
    move_pointer_to(10, 10);
    pointer().update_pointer();
    EXPECT_TRUE(shows_pointer_only_at(10, 10, normal_pointer));
}

TEST_F(PointerTest, HalfStepLeavesThePointerWhereItIs) {
    pc().mouse().set_position(200, 100);
    pointer().update_pointer();
    const std::vector<std::uint8_t> before(pc().vga().memory().begin(), pc().vga().memory().end());
    // 201 / 2 = 100 and 101 / 2 = 50: one driver unit more gives the same pixel, so not a byte of
    // memory may change.
    pc().mouse().set_position(201, 101);
    pointer().update_pointer();
    EXPECT_EQ(pointer().state().pointer_x, 100);
    EXPECT_EQ(pointer().state().pointer_y, 50);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc().vga().memory().begin()));
}

TEST_F(PointerTest, UnchangedPositionKeepsTheStaleFlagAndDrawsNothing) {
    pointer().update_pointer(); // the driver's default position
    const PointerState first = pointer().state();
    const std::vector<std::uint8_t> before(pc().vga().memory().begin(), pc().vga().memory().end());
    // Raised by hand as a marker: a draw clears this flag, so finding it still set shows that the
    // call left before erasing or drawing.
    pointer().state().pointer_saved_stale = 1;
    pointer().update_pointer();
    EXPECT_EQ(pointer().state().pointer_saved_stale, 1);
    EXPECT_EQ(pointer().state().pointer_x, first.pointer_x);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc().vga().memory().begin()));
}

TEST_F(PointerTest, ReturnsTheDriversButtons) {
    EXPECT_EQ(pointer().update_pointer(), 0);
    host().button(now(), host::MouseButton::Right, true);
    // A button event queued at the host reaches the mouse driver only once the input is pumped.
    pc().machine().pump_input();
    // Right is bit 1 and left is bit 0, so both together give 3. Here the position has not
    // changed, and the buttons must be returned all the same.
    EXPECT_EQ(pointer().update_pointer(), 2);
    host().button(now(), host::MouseButton::Left, true);
    pc().machine().pump_input();
    pc().mouse().set_position(310, 300);
    EXPECT_EQ(pointer().update_pointer(), 3);
}

} // namespace
} // namespace zq::test
