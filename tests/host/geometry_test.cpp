#include "host/geometry.h"
#include "host/pace_clock.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

TEST(Geometry, TheScreenIsTheLargestCentred4By3Area) {
    const struct {
        int w, h;
        Rect area;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},      {1920, 1080, {240, 0, 1440, 1080}},
        {1000, 1000, {0, 125, 1000, 750}}, {1281, 961, {0, 0, 1281, 960}},
        {800, 480, {80, 0, 640, 480}},
    };
    for (const auto& c : cases) EXPECT_EQ(screen_area(c.w, c.h), c.area) << c.w << "×" << c.h;
}

TEST(Geometry, ThePointerMapsThroughTheLetterbox) {
    const Rect area = screen_area(1920, 1080); // 1440×1080 at x 240
    EXPECT_EQ(to_half_pixels(area, {240, 0}), (HalfPixels{0, 0}));
    EXPECT_EQ(to_half_pixels(area, {240 + 720, 540}), (HalfPixels{640, 480}));
    EXPECT_EQ(to_half_pixels(area, {1679, 1079}), (HalfPixels{1279, 959}));
    // Outside the picture: clamped to its edge.
    EXPECT_EQ(to_half_pixels(area, {10, -5}), (HalfPixels{0, 0}));
    EXPECT_EQ(to_half_pixels(area, {1919, 2000}), (HalfPixels{1279, 959}));
    // A warp lands where the pointer maps back to the same half pixel.
    for (HalfPixels p : {HalfPixels{0, 0}, HalfPixels{1279, 959}, HalfPixels{641, 333}})
        EXPECT_EQ(to_half_pixels(area, to_output(area, p)), p);
    // On a small window several half pixels share an output pixel: it maps back within one.
    const Rect small = screen_area(640, 480);
    const HalfPixels odd{641, 333};
    const HalfPixels back = to_half_pixels(small, to_output(small, odd));
    EXPECT_LE(std::abs(back.x2 - odd.x2), 1);
    EXPECT_LE(std::abs(back.y2 - odd.y2), 1);
}

TEST(Geometry, PrescaleBlowsUpByWholeFactorsToCoverTheArea) {
    EXPECT_EQ(prescale_for(320, 200, screen_area(640, 480)), (Prescale{2, 3}));
    EXPECT_EQ(prescale_for(720, 400, screen_area(1440, 1080)), (Prescale{2, 3}));
    EXPECT_EQ(prescale_for(640, 480, screen_area(1000, 750)), (Prescale{2, 2}));
    EXPECT_EQ(prescale_for(640, 480, screen_area(600, 450)), (Prescale{1, 1}));
}

TEST(PaceClock, FollowsTheRealClockAndRebasesWhenFarBehind) {
    PaceClock clock;
    EXPECT_FALSE(clock.follow(1'000, 50'000)); // the first tie
    EXPECT_EQ(clock.real_for(1'000 + 20 * milliseconds), 50'000 + 20 * milliseconds);
    EXPECT_EQ(clock.ahead(1'000 + 5 * milliseconds, 50'000), 5 * milliseconds);
    // Ahead, or behind by little: the tie holds.
    EXPECT_FALSE(clock.follow(1'000 + 500 * milliseconds, 50'000));
    EXPECT_FALSE(clock.follow(1'000, 50'000 + PaceClock::max_lag));
    // Behind by more: re-tied at the real time now.
    EXPECT_TRUE(clock.follow(2'000, 50'000 + 300 * milliseconds));
    EXPECT_EQ(clock.real_for(2'000), 50'000 + 300 * milliseconds);
    EXPECT_EQ(clock.emu_for(50'000 + 301 * milliseconds), 2'000 + milliseconds);
}

} // namespace
} // namespace zq::host
