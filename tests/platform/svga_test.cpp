/*
 * Checks that the emulated machine answers SVGA detection as its configured chip would, and that
 * the card types of the menu can set the 256-colour mode and reach the display memory behind 64 KB
 * banks. Tests that need a certain chip or window granularity restart the machine with their own
 * configuration first. A card is chosen before its mode is set, and banks are switched after that.
 */
#include "pc_fixture.h"

#include <stdexcept>

namespace zq::test {
namespace {

struct ProbeCase {
    SvgaChip configured;
    SvgaChip detected;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// ProbeCase.
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << "chip " << int(c.configured);
}

class ProbeTest : public PcTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, DetectFindsTheConfiguredChip) {
    MachineConfig config;
    config.svga_chip = GetParam().configured;
    start(config);
    EXPECT_EQ(pc().svga().detect(), GetParam().detected);
}

INSTANTIATE_TEST_SUITE_P(Chips, ProbeTest,
                         ::testing::Values(ProbeCase{SvgaChip::None, SvgaChip::None},
                                           ProbeCase{SvgaChip::Trident, SvgaChip::Trident},
                                           ProbeCase{SvgaChip::Paradise, SvgaChip::Paradise},
                                           ProbeCase{SvgaChip::Ahead, SvgaChip::Ahead},
                                           ProbeCase{SvgaChip::TsengEt4000, SvgaChip::TsengEt4000},
                                           ProbeCase{SvgaChip::TsengEt3000, SvgaChip::TsengEt3000},
                                           ProbeCase{SvgaChip::Realtek, SvgaChip::Realtek}));

TEST_F(PcTest, TheTsengProbeTellsTheTwoChipsApartAndTheOthersStaySilent) {
    MachineConfig config;
    config.svga_chip = SvgaChip::TsengEt3000;
    start(config);
    // The reference is taken after start(), so that it belongs to the machine with the ET3000.
    Svga& svga = pc().svga();
    EXPECT_FALSE(svga.probe_trident());
    EXPECT_FALSE(svga.probe_paradise());
    EXPECT_FALSE(svga.probe_ahead());
    EXPECT_EQ(svga.probe_tseng(), SvgaChip::TsengEt3000);
    EXPECT_FALSE(svga.probe_realtek());
}

class CardTypeTest : public PcTest, public ::testing::WithParamInterface<int> {};

TEST_P(CardTypeTest, SetsThe640x480x256ModeAndSwitchesBanks) {
    Svga& svga = pc().svga();
    Vga& vga = pc().vga();
    // Mode 12h is 640 × 480 as well, so the size alone would not prove that set_mode did anything;
    // the layout and the number do.
    pc().video_bios().set_mode(0x12);
    svga.choose_card(GetParam());
    svga.set_mode();
    EXPECT_EQ(vga.mode().layout, ModeLayout::Linear);
    EXPECT_EQ(vga.mode().width, 640);
    EXPECT_EQ(vga.mode().height, 480);
    EXPECT_EQ(vga.mode().refresh_hz, 60);
    EXPECT_EQ(vga.mode().number, svga.mode_number());
    // The screen takes 307,200 bytes, more than four banks of 65,536, hence five. All are written
    // before any is read back: if switching did nothing, the writes would fall on one byte.
    for (std::uint8_t bank = 0; bank < 5; ++bank) {
        svga.set_bank(bank);
        vga.write_window(0x1234, static_cast<std::uint8_t>(0xB0 + bank));
    }
    for (std::uint32_t bank = 0; bank < 5; ++bank)
        EXPECT_EQ(vga.memory()[bank * 65'536 + 0x1234], 0xB0 + bank);
    // The last pixel of the screen is offset AFFFh of bank 4.
    svga.set_bank(4);
    // Bank 4 starts at 262,144, and adding AFFFh, or 45,055, gives 307,199, which is 639 + 479 ×
    // 640.
    vga.write_window(0xAFFF, 0xEE);
    EXPECT_EQ(vga.frame().pixels[639 + 479 * 640], 0xEE);
}

// Range leaves out its end, so the last type tried is card_type_count - 1.
INSTANTIATE_TEST_SUITE_P(AllCards, CardTypeTest, ::testing::Range(0, card_type_count));

TEST_F(PcTest, TheVesaCardSwitchesBanksInUnitsOfTheGranularity) {
    MachineConfig config;
    config.vesa_window_granularity_kb = 4;
    start(config);
    Svga& svga = pc().svga();
    svga.choose_card(1);
    svga.set_mode();
    EXPECT_EQ(pc().vga().mode().number, 0x101);
    // Callers count banks of 64 KB whatever the card's unit. Bank 2 starts at 128 KB, which is 32
    // units of 4 KB.
    svga.set_bank(2);
    EXPECT_EQ(pc().vga().window_base(), 2u * 65'536);
    EXPECT_EQ(pc().video_bios().vesa_window_control(1, 0, 0).dx, 32); // 4 KB units
}

TEST_F(PcTest, ACardTypeOutsideTheMenuIsAnError) {
    EXPECT_THROW(pc().svga().choose_card(22), std::out_of_range);
    // A check of the upper bound alone would let a negative number through.
    EXPECT_THROW(pc().svga().choose_card(-1), std::out_of_range);
}

} // namespace
} // namespace zq::test
