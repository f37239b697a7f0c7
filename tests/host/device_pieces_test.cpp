// How the window's sound device takes its sound, by its driver and the buffer PulseAudio was
// asked for.
#include "host/device_pieces.h"

#include <gtest/gtest.h>

namespace zq::host {
namespace {

// The buffer is text in milliseconds, and the expected pieces work out at 48 frames a millisecond:
// a quarter of 48 ms is 12 ms, or 576 frames, and a quarter of 100 ms is 1200. For 5000 ms it
// would be 60000, but a piece stops at 2400.
TEST(DevicePieces, PulseAudioGetsAQuarterOfItsBufferAPieceOthersTheirOwn) {
    struct Case {
        const char* name;
        const char* driver;
        const char* buffer;
        int frames;
        int at_start;
    };
    // An absent, zero or not wholly numeric buffer gives the same 1536 frames and 2 pieces as
    // another driver; either argument may be null.
    for (const Case& c : {
             Case{"ours", "pulseaudio", "48", 576, 4},
             Case{"the user's", "pulseaudio", "100", 1200, 4},
             Case{"the user's, capped", "pulseaudio", "5000", 2400, 4},
             Case{"none asked for", "pulseaudio", nullptr, 1536, 2},
             Case{"one libpulse cannot read", "pulseaudio", "48ms", 1536, 2},
             Case{"zero", "pulseaudio", "0", 1536, 2},
             Case{"another driver", "alsa", "48", 1536, 2},
             Case{"no driver", nullptr, "48", 1536, 2},
         }) {
        const DevicePieces pieces = device_pieces(c.driver, c.buffer);
        EXPECT_EQ(pieces.frames, c.frames) << c.name;
        EXPECT_EQ(pieces.at_start, c.at_start) << c.name;
    }
}

} // namespace
} // namespace zq::host
