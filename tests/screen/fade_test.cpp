// The fades' per-step arithmetic, watched on the DAC while they run.
#include "platform/detail/costs.h"
#include "tests/screen/screen_fixture.h"

#include <array>
#include <random>
#include <vector>

namespace zq::test {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr int last_entry = 255;

class FadeTest : public ScreenTest {
  protected:
    // Samples DAC entry 255 on a fast timer while `fade` runs: whenever the write index is not
    // on it, the entry holds a whole step's result. Returns the distinct values in order, with
    // the whole DAC as it stood at each.
    struct Sample {
        Rgb entry;
        DacTable dac;
    };
    template <typename Fade>
    std::vector<Sample> watch(Fade fade) {
        std::vector<Sample> samples;
        Vga& vga = pc().vga();
        const auto id = pc().timer().install(20 * host::microseconds, [&](host::Nanos) {
            if (vga.dac_write_index() == last_entry) return;
            const DacTable& dac = vga.dac();
            const Rgb entry{dac[last_entry * 3], dac[last_entry * 3 + 1], dac[last_entry * 3 + 2]};
            if (samples.empty() || samples.back().entry != entry) samples.push_back({entry, dac});
        });
        fade();
        pc().timer().remove(id);
        return samples;
    }
    void set_entry(Palette& p, int i, Rgb rgb) {
        for (int c = 0; c < 3; ++c) p[i * 3 + c] = rgb[c];
    }
};

TEST_F(FadeTest, EntryFadesInOneUnitPerStepUntilItsTarget) {
    enter_graphics();
    // The DAC starts from something else, so the first step's values are told apart.
    set_entry(screen().working_palette(), last_entry, {10, 63, 0});
    pc().out(dac_write_index_port, last_entry);
    for (int c = 0; c < 3; ++c) pc().out(dac_data_port, 40);

    const auto samples = watch([&] { screen().fade_in(); });
    ASSERT_EQ(samples.size(), 1u + 63u); // the starting colour, then steps 1 to 63
    for (std::uint8_t k = 1; k <= 63; ++k) {
        const Rgb expected{std::min<std::uint8_t>(k, 10), k, 0};
        EXPECT_EQ(samples[k].entry, expected) << "step " << int{k};
    }
}

TEST_F(FadeTest, DacEqualsWorkingPaletteAfterFadeIn) {
    enter_graphics();
    std::mt19937 random(49);
    for (auto& c : screen().working_palette()) c = static_cast<std::uint8_t>(random() % 64);
    screen().fade_in();
    EXPECT_EQ(pc().vga().dac(), screen().working_palette());
    EXPECT_EQ(screen().fade_levels(), screen().working_palette());
}

TEST_F(FadeTest, PaletteWithinTwentyIsBlackAfterStepTwenty) {
    enter_graphics();
    std::mt19937 random(7);
    Palette& working = screen().working_palette();
    for (auto& c : working) c = static_cast<std::uint8_t>(random() % 21);
    set_entry(working, last_entry, {20, 7, 13});
    pc().out(dac_write_index_port, 0);
    for (const std::uint8_t c : working) pc().out(dac_data_port, c);

    const auto samples = watch([&] { screen().fade_out(); });
    ASSERT_EQ(samples.size(), 1u + 20u);
    for (std::uint8_t k = 1; k <= 20; ++k) {
        const Rgb expected{static_cast<std::uint8_t>(20 - k),
                           static_cast<std::uint8_t>(std::max(0, 7 - k)),
                           static_cast<std::uint8_t>(std::max(0, 13 - k))};
        EXPECT_EQ(samples[k].entry, expected) << "step " << int{k};
    }
    // Entry 255 comes last in a step: once it is black, the whole DAC is.
    EXPECT_EQ(samples.back().dac, DacTable{});
    EXPECT_EQ(pc().vga().dac(), DacTable{});
    EXPECT_EQ(screen().fade_levels(), Palette{});
}

TEST_F(FadeTest, FadeOutStartsFromTheWorkingPaletteWhateverTheDacShows) {
    enter_graphics();
    set_entry(screen().working_palette(), last_entry, {63, 30, 2});
    const auto samples = watch([&] { screen().fade_out(); });
    ASSERT_GE(samples.size(), 2u);
    // The DAC of a fresh mode shows something else; step 1 is one below the working palette.
    EXPECT_EQ(samples[1].entry, (Rgb{62, 29, 1}));
    EXPECT_EQ(samples.back().entry, (Rgb{0, 0, 0}));
}

// Paced by nothing but its own work: per entry four port writes and a five-iteration pause.
TEST_F(FadeTest, FadeLastsItsWritesAndPausesWithoutWaitingForTheRetrace) {
    enter_graphics();
    constexpr host::Nanos per_entry = 4 * costs::port_access + 5 * costs::spin_iteration;
    for (const bool in : {true, false}) {
        const host::Nanos before = now();
        in ? screen().fade_in() : screen().fade_out();
        EXPECT_EQ(now() - before, 64 * 256 * per_entry) << (in ? "in" : "out");
    }
}

} // namespace
} // namespace zq::test
