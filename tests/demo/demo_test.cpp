// The demo end to end on the scripted host: what it shows, and that a script replays exactly.
#include "demo_run.h"

#include "host/png_file.h"
#include "host/scripted_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zq::demo {
namespace {

// The shot's name is also the name of the PNG file that run_once reads back. The last wait
// outlasts the fade-out, so the program ends by itself and script_ended stays false.
constexpr const char* script_text = "idle          # the demo waits for its click\n"
                                    "wait 50\n"
                                    "shot faded-in\n"
                                    "click 320 240\n"
                                    "wait 2000     # the fade-out and the end come first\n";

struct Replay {
    Outcome outcome;
    std::vector<host::Shot> shots;
    std::vector<char> png;
};

Replay run_once(const char* folder) {
    const auto out = std::filesystem::path(testing::TempDir()) / folder;
    // Emptied first, so that a picture from an earlier run of the tests cannot pass for this
    // one's.
    std::filesystem::remove_all(out);
    const host::Script script = host::parse_script(script_text);
    host::ScriptedHost host(script, out);
    Replay replay;
    replay.outcome = run_on(host, host::apply_machine_lines(script, apply_machine_setting));
    replay.shots = host.shots();
    std::ifstream png(out / "faded-in.png", std::ios::binary);
    // If the file is missing, the stream yields nothing and png stays empty.
    replay.png.assign(std::istreambuf_iterator<char>(png), {});
    return replay;
}

// Scales a six-bit DAC level to eight bits, rounding to the nearest: 63 gives 255, 32 gives 130
// and 31 gives 125.
std::uint8_t shown(std::uint8_t six_bit) {
    return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
}

TEST(Demo, ShowsTheBandAcrossTheBankBoundaryAndEndsAfterTheClick) {
    const Replay run = run_once("demo-single");
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 0);
    ASSERT_EQ(run.shots.size(), 1u);
    const host::Frame& frame = run.shots[0].frame;
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_FALSE(frame.blank);
    const auto at = [&](int x, int y) { return frame.pixels[y * 640 + x]; };
    // Row 102 goes on unbroken from bank 0 (column 255) into bank 1 (column 256).
    for (int x : {0, 255, 256, 639}) {
        // The formula of Demo::draw; the four columns give 1, 101, 102 and 254.
        const auto expected = static_cast<std::uint8_t>(1 + x * 253 / 639);
        for (int y = 100; y <= 104; ++y) EXPECT_EQ(at(x, y), expected) << x << "," << y;
    }
    // The pixel just above the band keeps index 0, and column 8 of row 96 is one of the frame's
    // dots, which stand at every eighth column.
    EXPECT_EQ(at(256, 99), 0);
    EXPECT_EQ(at(8, 96), 255);
    // Fully faded in: index 255 is white, index 128 its palette colour.
    EXPECT_EQ(frame.colours[3 * 255], 255);
    // Index 128 has the levels 128 / 4 = 32, 63 - 32 = 31 and 128 % 64 = 0.
    EXPECT_EQ(frame.colours[3 * 128], shown(32));
    EXPECT_EQ(frame.colours[3 * 128 + 1], shown(31));
    EXPECT_EQ(frame.colours[3 * 128 + 2], shown(0));
    // The reader's fade of 64 × 256 entries takes about half a second of emulated time.
    const Timings& t = run.outcome.timings;
    EXPECT_NEAR(t.faded_in - t.drawn, 500 * host::milliseconds, 50 * host::milliseconds);
    // The shot comes before the click in the script, so its time must be the earlier one.
    EXPECT_GT(t.clicked, run.shots[0].at);
    EXPECT_GT(t.faded_out, t.clicked);
}

TEST(Demo, AScriptReplaysExactly) {
    const Replay a = run_once("demo-a");
    const Replay b = run_once("demo-b");
    // Stops the test on a difference, as the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.shots.size(), b.shots.size());
    for (std::size_t i = 0; i < a.shots.size(); ++i) {
        EXPECT_EQ(a.shots[i].at, b.shots[i].at);
        EXPECT_EQ(a.shots[i].frame.pixels, b.shots[i].frame.pixels);
        EXPECT_EQ(a.shots[i].frame.colours, b.shots[i].frame.colours);
    }
    // Two missing files would compare equal, so the picture must be there before the comparison
    // means anything.
    ASSERT_FALSE(a.png.empty());
    EXPECT_EQ(a.png, b.png);
    EXPECT_EQ(a.outcome.ended_at, b.outcome.ended_at);
    EXPECT_EQ(a.outcome.timings.drawn, b.outcome.timings.drawn);
    EXPECT_EQ(a.outcome.timings.faded_in, b.outcome.timings.faded_in);
    EXPECT_EQ(a.outcome.timings.clicked, b.outcome.timings.clicked);
    EXPECT_EQ(a.outcome.timings.faded_out, b.outcome.timings.faded_out);
}

} // namespace
} // namespace zq::demo
