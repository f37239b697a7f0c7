// A hundred restarts of the main song from the music menu: every stop gives the module's memory
// back, so the DOS arena is as it was after start-up, and switching off leaves it as it was
// before any music.
#include "tests/reader_music/music_run.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zq::test {
namespace {

constexpr int restarts = 100;

struct Device {
    const char* name;
    const char* start; // from the music question to the title picture
    Nanos stop_fade;   // what each restart waits before the song starts again
    // The software player's stop writes back the control block behind the program, which
    // joins everything above into one free block; the UltraSound's player frees its block, and
    // DOS leaves neighbouring free blocks apart until an allocation walks over them.
    bool stop_rewrites_arena;
};
void PrintTo(const Device& c, std::ostream* out) {
    *out << c.name;
}

// The chain with each run of free blocks taken as one: the memory that a load can have.
ArenaChain as_loads_see_it(const ArenaChain& chain) {
    constexpr std::uint8_t last = 'Z';
    ArenaChain joined;
    for (const ArenaBlock& block : chain) {
        if (!joined.empty() && joined.back().owner == 0 && block.owner == 0) {
            joined.back().paragraphs =
                static_cast<std::uint16_t>(joined.back().paragraphs + 1 + block.paragraphs);
            if (block.type == last) joined.back().type = last;
        } else {
            joined.push_back(block);
        }
    }
    return joined;
}

std::string restart_script(const Device& device) {
    std::string script = std::string("idle\nshot before-music\n") + device.start +
                         "idle\nshot title\n" + click(title_click) + "idle\nwait 300\nshot menu\n" +
                         click(music_button) + "idle\n";
    for (int i = 0; i < restarts; ++i) script += click(song_line) + "idle\n";
    script += "shot restarted\nwait 300\n" + click(music_off_line) + "idle\nshot off\n" +
              click(music_button) + "idle\n" + click(quit_button) + "wait 3000\n";
    return script;
}

class HundredRestarts : public testing::TestWithParam<Device> {};

TEST_P(HundredRestarts, LeaveTheArenaAsItWasAfterStartUp) {
    const MusicRun run =
        run_music(std::string("hundred-restarts-") + GetParam().name, restart_script(GetParam()));
    EXPECT_FALSE(run.outcome.script_ended);
    EXPECT_EQ(run.outcome.exit_code, 0);

    std::vector<Nanos> restarted;
    for (const Press& p : run.host->presses)
        if (p.x == song_line.x && p.y == song_line.y) restarted.push_back(p.at);
    ASSERT_EQ(restarted.size(), static_cast<std::size_t>(restarts));
    // Each press stopped the song (with the software player, after its fade) and started it.
    for (std::size_t i = 1; i < restarted.size(); ++i)
        EXPECT_GE(restarted[i] - restarted[i - 1], GetParam().stop_fade) << i;
    EXPECT_GT(loudness(run.samples(), run.shot_at("restarted") - 300 * host::milliseconds,
                       run.shot_at("restarted")),
              audible);

    const auto& arena = run.host->arena_at_shot;
    // The song's memory is there to be seen while it plays.
    EXPECT_NE(arena.at("menu"), arena.at("before-music"));
    EXPECT_EQ(arena.at("restarted"), arena.at("menu"));
    EXPECT_EQ(as_loads_see_it(arena.at("off")), arena.at("before-music"));
    if (GetParam().stop_rewrites_arena) {
        EXPECT_EQ(arena.at("off"), arena.at("before-music"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HundredRestarts,
    testing::Values(
        Device{"goldplay",
               "key i\nidle\nkey n\nidle\nkey Enter\nidle\nkey Enter\nidle\nkey Enter\nidle\n"
               "key Enter\nidle\nkey i\nidle\nkey 1\nwait 19000\n",
               63 * host::seconds / 60, true},
        Device{"gus",
               "key I\nidle\nkey I\nidle\nkey i\nidle\nkey 1\nwait 2000\nkeydown Esc\n"
               "wait 100\nkeyup Esc\nwait 3000\n",
               0, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
