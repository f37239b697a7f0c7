// Bank selection through the cache and the card's own method, and the redraw bracket.
#include "tests/screen/screen_fixture.h"

namespace zq::test {
namespace {

using BanksTest = ScreenTest;

TEST_F(BanksTest, RepeatedBankReachesTheDisplayOnceAndAgainWhenStale) {
    enter_graphics();
    Vga& vga = pc().vga();
    screen().select_bank(3);
    EXPECT_EQ(vga.window_base(), 3u * 65536);
    EXPECT_EQ(screen().current_bank(), 3);

    // Move the window behind the cache's back: a cached repeat must not touch it.
    vga.set_window_base(1u * 65536);
    screen().select_bank(3);
    EXPECT_EQ(vga.window_base(), 1u * 65536);

    // The bank after a mode set is 0; a stale cache makes even bank 0 reach the display.
    screen().select_bank(0);
    vga.set_window_base(2u * 65536);
    screen().set_current_bank(stale_bank);
    screen().select_bank(0);
    EXPECT_EQ(vga.window_base(), 0u);
    EXPECT_EQ(screen().current_bank(), 0);
}

TEST_F(BanksTest, SetBankLeavesTheCacheAlone) {
    enter_graphics();
    screen().set_bank(2);
    EXPECT_EQ(pc().vga().window_base(), 2u * 65536);
    EXPECT_EQ(screen().current_bank(), 0);
}

struct CardBank {
    int card_type;
    std::uint16_t granularity_kb;
};
void PrintTo(const CardBank& c, std::ostream* os) {
    *os << "card " << c.card_type << ", " << c.granularity_kb << " KB";
}

class CardBanksTest : public ScreenTest, public ::testing::WithParamInterface<CardBank> {};

// The VESA window position is given in granularity units; register cards switch by port.
TEST_P(CardBanksTest, EveryBankLandsAtItsAddress) {
    MachineConfig config;
    config.vesa_window_granularity_kb = GetParam().granularity_kb;
    start(config);
    enter_graphics(GetParam().card_type);
    for (std::uint8_t bank : {4, 1, 0, 3, 2}) {
        screen().select_bank(bank);
        EXPECT_EQ(pc().vga().window_base(), bank * 65536u) << int{bank};
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, CardBanksTest,
                         ::testing::Values(CardBank{1, 64}, CardBank{1, 4}, CardBank{16, 16},
                                           CardBank{3, 64}, CardBank{4, 64}, CardBank{0, 4}));

TEST_F(BanksTest, GraphicsModeIsTheCardsOwn) {
    for (const int type : {1, 3, 4, 15}) {
        start();
        enter_graphics(type);
        EXPECT_EQ(pc().vga().mode().width, 640);
        EXPECT_EQ(pc().vga().mode().height, 480);
        EXPECT_EQ(pc().vga().mode().layout, ModeLayout::Linear);
    }
}

TEST_F(BanksTest, RedrawBracketHidesTheDrawingAndShowsTheMenuColours) {
    enter_graphics();
    screen().working_palette().fill(33);
    screen().begin_redraw();
    EXPECT_EQ(screen().working_palette(), menu_palette_);
    EXPECT_FALSE(pc().vga().refresh_on());
    EXPECT_EQ(pc().vga().dac(), DacTable{});

    screen().working_palette().fill(12); // a drawing step may reuse it
    screen().end_redraw();
    EXPECT_TRUE(pc().vga().refresh_on());
    EXPECT_EQ(pc().vga().dac(), menu_palette_);
    EXPECT_EQ(screen().fade_levels(), menu_palette_);
}

TEST_F(BanksTest, RetraceWaitReturnsAtTheStartOfTheNextRetrace) {
    enter_graphics();
    Vga& vga = pc().vga();
    screen().wait_vertical_retrace();
    const host::Nanos first = now();
    EXPECT_TRUE(vga.in_retrace(first));
    // Called again inside that retrace, it lets it go by and waits for the next one.
    screen().wait_vertical_retrace();
    const host::Nanos second = now();
    EXPECT_TRUE(vga.in_retrace(second));
    EXPECT_NEAR(static_cast<double>(second - first), static_cast<double>(vga.frame_period()),
                50.0 * host::microseconds);
}

} // namespace
} // namespace zq::test
