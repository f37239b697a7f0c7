// Playing and stopping on each device: the snapshot that every load starts from, the stop fade
// heard and timed, the memory given back, and the loads that end the program.
#include "tests/music/music_fixture.h"

#include "common/fatal_error.h"
#include "tests/fixture/fixture_content.h"
#include "tests/support/file_size_limit.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>

namespace zq::test {
namespace {

// A text-mode frame at 70 Hz.
constexpr host::Nanos frame_period = host::seconds / 70;

// Adds the main module and views of the kit and of DOS memory to the fixture. Time here is the
// emulated machine's, so long waits cost a test little.
class PlaybackTest : public MusicTest {
  protected:
    // A session long enough for every step of a test, with the main module in place.
    void begin(SoundOutput output, const std::string& machine = "") {
        // Machine lines go in front of the script, where start reads them before the PC exists.
        // The ten minutes outlast the longest test: 101 stops of about 0.9 s each.
        start(machine + "wait 600000\n");
        write_file("ZQ#49_1.MOD", fixture::make_module(2));
        choose(output);
    }
    GoldPlay& kit() { return pc_->goldplay(); }
    // A copy, because image() gives a view of the kit's live memory, which changes as it plays.
    std::vector<std::uint8_t> kit_image() {
        const auto image = kit().image();
        return {image.begin(), image.end()};
    }
    // The largest block DOS could give now, in paragraphs.
    std::uint16_t largest_free_block() { return pc_->dos().allocate_memory(0xFFFF).bx; }
    // Returns with the song still playing; the caller stops it.
    void play_for(host::Nanos how_long) {
        playback_->play_module("ZQ#49_1.MOD");
        pc_->machine().advance_to(now() + how_long);
    }
};

// No load comes between the save in choose and the comparison, so file and memory must agree byte
// for byte.
TEST_F(PlaybackTest, TheSnapshotIsTheKitsWholeImageRightAfterItsSetUp) {
    begin(SoundOutput::GoldPlay);
    const std::vector<std::uint8_t> saved = read_file("$$$$ZQ49.TMP");
    EXPECT_EQ(saved.size(), 35'732u);
    EXPECT_EQ(saved, kit_image());
}

TEST_F(PlaybackTest, EveryLoadStartsFromTheKitAsItStoodAfterItsSetUp) {
    begin(SoundOutput::GoldPlay);
    const std::vector<std::uint8_t> saved = read_file("$$$$ZQ49.TMP");
    // Taken before the first load, as the value that each later load has to bring back.
    const std::uint16_t configured_rate = kit().state().replay_rate;
    for (int round = 0; round < 3; ++round) {
        play_for(300 * host::milliseconds);
        // The untouched image holds volume 64 and position 0, as the end of this test shows; 63
        // and 1 are the values of a song under way.
        EXPECT_EQ(kit().state().volume, 63);
        EXPECT_EQ(kit().state().song_position, 1);
        playback_->stop_music();
        EXPECT_EQ(kit().state().volume, 1) << "the fade stops at 1";
        // Whatever the kit changed in itself since is gone at the next load.
        kit().image()[offsetof(GoldPlayState, replay_rate)] ^= 0x55;
    }
    // The flip after the last round is still in place here. Even if no load had restored the
    // image, three flips of the same bits would leave the rate changed, so the comparison cannot
    // pass by chance.
    playback_->play_module("ZQ#49_1.MOD");
    EXPECT_EQ(kit().state().replay_rate, configured_rate);
    playback_->stop_music();
    // The stopped kit still carries the song's traces. Restoring by hand, with no load after it,
    // must give the saved image exactly.
    snapshot_->restore_player_snapshot();
    EXPECT_EQ(kit_image(), saved);
    EXPECT_EQ(kit().state().volume, 64);
    EXPECT_EQ(kit().state().song_position, 0);
}

// The name becomes the last part of the test's name, so it holds only letters, digits and
// underscores.
struct DeviceCase {
    const char* name;
    SoundOutput output;
};

class EachDevice : public PlaybackTest, public ::testing::WithParamInterface<DeviceCase> {};

// Over 101 loads even a small block lost each time adds up and shows in the largest free block.
TEST_P(EachDevice, AHundredRestartsLeaveTheMemoryAsTheStartUpLeftIt) {
    begin(GetParam().output);
    const std::vector<ArenaBlock> after_start_up = arena_chain();
    // (DOS joins free neighbours as it walks the chain, so this read comes second.)
    const std::uint16_t free_after_start_up = largest_free_block();
    playback_->play_module("ZQ#49_1.MOD");
    // Asking for FFFFh paragraphs, nearly 1 MB, is more than DOS can give. The call fails, takes
    // nothing and reports the largest free block in BX, so the probe can be repeated.
    EXPECT_LT(largest_free_block(), free_after_start_up) << "the module takes DOS memory";
    playback_->stop_music();
    for (int restart = 0; restart < 100; ++restart) {
        playback_->play_module("ZQ#49_1.MOD");
        playback_->stop_music();
    }
    // The software player's stop writes the control block back: one free block over all, as
    // before, whatever pieces the loads carved out of it.
    if (GetParam().output == SoundOutput::GoldPlay) {
        // The chain is compared before the last probe, since that probe could itself join free
        // pieces and hide a difference.
        EXPECT_EQ(arena_chain(), after_start_up);
    }
    EXPECT_EQ(largest_free_block(), free_after_start_up);
}

TEST_P(EachDevice, TheSongIsHeardFromThePlayUntilTheStop) {
    begin(GetParam().output);
    const host::Nanos started = now();
    play_for(host::seconds);
    // The window starts before the load, so any silence while loading lowers the mean a little;
    // the limit of 500 has to hold all the same.
    EXPECT_GT(loudness_between(host_->sound, started, now()), 500.0);
    playback_->stop_music();
    const host::Nanos stopped = now();
    pc_->machine().advance_to(now() + host::seconds);
    // The first 20 ms after the stop are left out. From there on the result must be exactly zero,
    // so a single nonzero sample fails the test.
    EXPECT_EQ(loudness_between(host_->sound, stopped + 20 * host::milliseconds, now()), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Devices, EachDevice,
                         ::testing::Values(DeviceCase{"goldplay", SoundOutput::GoldPlay},
                                           DeviceCase{"gus", SoundOutput::Gus}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 70 Hz, 63 frames are 0.9 s. One frame either way is allowed, as the stop need not begin on a
// frame's edge.
TEST_F(PlaybackTest, TheStopFadeTakes63FramesAndFallsAllTheWay) {
    begin(SoundOutput::GoldPlay);
    play_for(host::seconds);
    const host::Nanos fade_start = now();
    playback_->stop_music();
    const host::Nanos fade_end = now();
    EXPECT_GE(fade_end - fade_start, 62 * frame_period);
    EXPECT_LE(fade_end - fade_start, 64 * frame_period);

    // Seven groups of nine frames, each quieter than the one before.
    std::vector<double> groups;
    // Seven groups of nine cover the 63 frames without gap or overlap. Each is about 129 ms long,
    // which evens out the song's own ups and downs.
    for (int g = 0; g < 7; ++g)
        groups.push_back(loudness_between(host_->sound, fade_start + g * 9 * frame_period,
                                          fade_start + (g + 1) * 9 * frame_period));
    // The ten frames just before the stop give the full loudness to measure the fade against.
    const double before =
        loudness_between(host_->sound, fade_start - 10 * frame_period, fade_start);
    EXPECT_GT(before, 500.0);
    EXPECT_LT(groups.front(), before);
    for (std::size_t g = 1; g < groups.size(); ++g) EXPECT_LT(groups[g], groups[g - 1]) << g;
    // If the volume falls evenly from 63, the last nine frames play at about 9 down to 1, near 9
    // percent of full loudness; 15 percent leaves some room.
    EXPECT_LT(groups.back(), before * 0.15);
}

// The fade's wait does not depend on a song being loaded. The stop must also leave the memory
// chain alone, as there is no module to give back.
TEST_F(PlaybackTest, AStopWithNothingPlayingStillFadesFor63Frames) {
    begin(SoundOutput::GoldPlay);
    const std::vector<ArenaBlock> before = arena_chain();
    const host::Nanos start = now();
    playback_->stop_music();
    EXPECT_GE(now() - start, 62 * frame_period);
    EXPECT_EQ(arena_chain(), before);
    EXPECT_TRUE(host_->sound.empty());
}

// The clock is moved by the one advance_to alone. The exact comparison at the end therefore proves
// that neither the plays nor the stops waited at all.
TEST_F(PlaybackTest, WithoutMusicNothingIsPlayedWaitedForOrTaken) {
    begin(SoundOutput::None);
    const std::vector<ArenaBlock> before = arena_chain();
    const host::Nanos start = now();
    // Not even a missing module matters: nothing is loaded.
    playback_->play_module("NOSUCH.MOD");
    playback_->stop_music();
    playback_->play_module("ZQ#49_1.MOD");
    pc_->machine().advance_to(now() + host::seconds);
    playback_->stop_music();
    EXPECT_EQ(now() - start, host::seconds);
    EXPECT_TRUE(host_->sound.empty());
    EXPECT_EQ(arena_chain(), before);
    // With no music chosen, choose skips the snapshot, so no state file may appear.
    EXPECT_FALSE(file_exists("$$$$ZQ49.TMP"));
}

// `prepare` names what is spoilt before the load, and `reason` is the whole message expected,
// compared word for word.
struct FailureCase {
    const char* name;
    SoundOutput output;
    const char* prepare; // "missing", "junk", "no_snapshot"
    const char* reason;
};

class LoadFailures : public PlaybackTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailures, EndTheProgramWithTheirReason) {
    const FailureCase& c = GetParam();
    // begin writes both the module and, through choose, the state file, so the spoiling has to
    // come after it.
    begin(c.output);
    const std::string prepare = c.prepare;
    if (prepare == "missing") std::filesystem::remove("ZQ#49_1.MOD");
    if (prepare == "junk") write_file("ZQ#49_1.MOD", std::vector<std::uint8_t>(3000, 0x5A));
    if (prepare == "no_snapshot") std::filesystem::remove("$$$$ZQ49.TMP");
    // Taken after the preparation and right before the load, so that any difference later comes
    // from the load or the stop.
    const std::vector<ArenaBlock> before = arena_chain();
    try {
        playback_->play_module("ZQ#49_1.MOD");
        // FAIL leaves the test at once, so the checks below run only after a load that threw.
        FAIL() << "the load went on";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason, c.reason);
    }
    EXPECT_TRUE(host_->sound.empty());
    // The quit path's stop then finds nothing to give back.
    playback_->stop_music();
    // A load that fails partway must not keep DOS memory, and the stop after it must not disturb
    // the chain either.
    EXPECT_EQ(arena_chain(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, LoadFailures,
    ::testing::Values(
        FailureCase{"goldplay_missing", SoundOutput::GoldPlay, "missing",
                    "cannot open ZQ#49_1.MOD in the current directory: No such file or directory"},
        FailureCase{"gus_missing", SoundOutput::Gus, "missing",
                    "cannot open ZQ#49_1.MOD in the current directory: No such file or directory"},
        FailureCase{"goldplay_unplayable", SoundOutput::GoldPlay, "junk",
                    "ZQ#49_1.MOD holds no module that the player can play"},
        FailureCase{"gus_unplayable", SoundOutput::Gus, "junk",
                    "ZQ#49_1.MOD holds no module that the player can play"},
        FailureCase{"no_snapshot", SoundOutput::GoldPlay, "no_snapshot",
                    "cannot open $$$$ZQ49.TMP in the current directory: No such file or "
                    "directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A set, because the order in which a directory is listed is not fixed. The path is relative: the
// fixture has made its scratch folder the current one.
std::set<std::string> directory_listing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// The state file is written whole or not at all: the earlier one stays and no temporary file.
struct SnapshotFailure {
    const char* name;
    // A function rather than ready-made files, because the parameters are built before any test
    // has entered its scratch folder.
    std::function<void()> prepare;
    // The largest size a file may reach, in bytes; without a value no limit is set.
    std::optional<std::uint64_t> disk_room;
    const char* reason;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in its messages;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const SnapshotFailure& f, std::ostream* os) {
    *os << f.name;
}

class SnapshotFailures : public PlaybackTest,
                         public ::testing::WithParamInterface<SnapshotFailure> {};

// Calls start but not begin, since choose would already save a snapshot before the obstacle is in
// place.
TEST_P(SnapshotFailures, EndTheProgramAndKeepTheEarlierStateFile) {
    start("wait 1000\n");
    // Must match the size and filler that the FullDisk case writes, because the file is compared
    // with this copy.
    const std::vector<std::uint8_t> earlier(35'732, 0xE5);
    GetParam().prepare();
    const auto before = directory_listing();
    try {
        // Declared inside the try block so that the limit is lifted when the exception leaves it,
        // before the checks below.
        std::optional<FileSizeLimit> full;
        if (GetParam().disk_room) full.emplace(*GetParam().disk_room);
        snapshot_->save_player_snapshot();
        // Unlike FAIL this lets the test go on, so the folder is still checked.
        ADD_FAILURE() << "the snapshot was taken";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason, GetParam().reason);
    }
    // Equal listings mean that no temporary file stayed behind and nothing was removed.
    EXPECT_EQ(directory_listing(), before);
    // In the directory case the name belongs to a folder, which has no contents to compare; the
    // listing covers it.
    if (std::filesystem::is_regular_file("$$$$ZQ49.TMP")) {
        EXPECT_EQ(read_file("$$$$ZQ49.TMP"), earlier);
    }
}

// In the first case 4,096 bytes of room stop the 35,732-byte image partway through the writing. In
// the second the writing has room, and it is the replacing that fails.
INSTANTIATE_TEST_SUITE_P(
    Failures, SnapshotFailures,
    ::testing::Values(
        SnapshotFailure{"FullDisk",
                        [] { write_file("$$$$ZQ49.TMP", std::vector<std::uint8_t>(35'732, 0xE5)); },
                        4096, "cannot write $$$$ZQ49.TMP: the disk is full"},
        SnapshotFailure{"DirectoryInItsPlace",
                        [] { std::filesystem::create_directory("$$$$ZQ49.TMP"); }, std::nullopt,
                        "cannot replace $$$$ZQ49.TMP in the current directory: Access denied"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zq::test
