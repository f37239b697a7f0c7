// The window's sound device on SDL's dummy audio driver (set by the test's environment): closed
// once it has been quiet long enough, and open again for the next sound.
#include "host/pace_clock.h"
#include "host/window_audio.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq::host {
namespace {

TEST(WindowAudio, ClosesOnlyWhenQuietAndOpensAgainForSound) {
    WindowAudio audio;
    const std::vector<std::int16_t> tone(2 * 480, 1000); // 10 ms
    audio.play(tone, 0);
    ASSERT_TRUE(audio.queued());
    const Nanos quiet = audio.quiet_from();
    EXPECT_GT(quiet, real_now() + seconds) << "a short pause keeps the device";

    audio.close_if_quiet(quiet - milliseconds);
    EXPECT_TRUE(audio.queued()) << "closed before it was quiet";

    audio.close_if_quiet(quiet);
    EXPECT_FALSE(audio.queued());
    EXPECT_EQ(audio.quiet_from(), never) << "a closed device needs no wake to close it";

    audio.play(tone, 5 * seconds);
    EXPECT_TRUE(audio.queued()) << "the next sound opens the device again";
    EXPECT_GT(audio.quiet_from(), real_now());
}

} // namespace
} // namespace zq::host
