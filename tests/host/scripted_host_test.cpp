// The scripted host driving a bare Machine: when input arrives, when steps wait for the program,
// and how a run ends.
#include "host/scripted_host.h"
#include "platform/detail/machine.h"
#include "platform/program_exit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace zq::host {
namespace {

struct Seen {
    Nanos at;
    InputEvent event;
};

// Stands in for the keyboard and the mouse driver: remembers what arrived and when.
class Recorder : public InputSink {
  public:
    explicit Recorder(const Machine& machine) : machine_(machine) {}
    void take(const InputEvent& event) override {
        seen.push_back({machine_.now(), event});
        if (event.kind == InputEvent::Kind::Button) buttons = event.down ? 1 : 0;
        ++changes;
    }
    std::vector<Seen> seen;
    std::uint64_t changes = 0;
    int buttons = 0;

  private:
    const Machine& machine_;
};

struct Rig {
    explicit Rig(const char* text) : host(parse_script(text)), machine({}, host), input(machine) {
        machine.attach_input(input);
    }
    // A program that polls for input and, finding nothing new, says so: what a waiting reader
    // does. Returns the time the run ended at.
    Nanos run_polling_program(Nanos poll_cost = 10 * microseconds) {
        try {
            std::uint64_t last = ~0ull;
            for (;;) {
                machine.poll(PollKind::Mouse, input.changes, poll_cost);
                if (input.changes == last) machine.input_idle();
                last = input.changes;
            }
        } catch (const ScriptEnded& end) {
            return end.at;
        }
    }
    ScriptedHost host;
    Machine machine;
    Recorder input;
};

TEST(ScriptedHost, InputArrivesAtTheScriptsTime) {
    Rig rig("wait 500\nkey a\nwait 10");
    const Nanos end = rig.run_polling_program();
    ASSERT_EQ(rig.input.seen.size(), 2u);
    const auto& press = rig.input.seen[0];
    EXPECT_EQ(press.at, 500 * milliseconds);
    EXPECT_EQ(press.event.kind, InputEvent::Kind::Key);
    EXPECT_TRUE(press.event.down);
    EXPECT_EQ(press.event.scan, 0x1E);
    EXPECT_EQ(press.event.ascii, 'a');
    EXPECT_FALSE(rig.input.seen[1].event.down);
    EXPECT_EQ(rig.input.seen[1].event.scan, 0x1E);
    EXPECT_EQ(end, 510 * milliseconds);
}

TEST(ScriptedHost, ABusyProgramFindsOverrunStepsDue) {
    ScriptedHost host(parse_script("wait 10\nkey b\nwait 10\nkey c\nwait 100"));
    Machine machine({}, host);
    Recorder input(machine);
    machine.attach_input(input);
    try {
        for (;;) {
            machine.work(25 * milliseconds);
            machine.pump_input();
        }
    } catch (const ScriptEnded& end) {
        EXPECT_EQ(end.at, 125 * milliseconds);
    }
    // Both keys were due while the program computed; it sees a press at its next look, and the
    // release only at the look after, as a finger stays on the key that long.
    ASSERT_EQ(input.seen.size(), 4u);
    EXPECT_EQ(input.seen[0].at, 25 * milliseconds);
    EXPECT_EQ(input.seen[0].event.scan, 0x30);
    EXPECT_EQ(input.seen[1].at, 50 * milliseconds);
    EXPECT_FALSE(input.seen[1].event.down);
    EXPECT_EQ(input.seen[2].at, 50 * milliseconds);
    EXPECT_EQ(input.seen[2].event.scan, 0x2E);
}

TEST(ScriptedHost, IdleWaitsUntilTheProgramLooksForInput) {
    ScriptedHost host(parse_script("idle\nkey Enter\nidle"));
    Machine machine({}, host);
    Recorder input(machine);
    machine.attach_input(input);
    // A timer keeps running while the script waits, as music would.
    int ticks = 0;
    machine.add_timer(10 * milliseconds, [&](Nanos) { ++ticks; });
    Nanos ended = 0;
    try {
        machine.work(300 * milliseconds); // a long start-up before the first look for input
        for (;;) {
            machine.poll(PollKind::Keyboard, input.changes, 10 * microseconds);
            machine.input_idle();
        }
    } catch (const ScriptEnded& end) {
        ended = end.at;
    }
    ASSERT_EQ(input.seen.size(), 2u);
    EXPECT_EQ(input.seen[0].at, 300 * milliseconds + 10 * microseconds);
    EXPECT_EQ(input.seen[0].event.ascii, 0x0D);
    EXPECT_EQ(ticks, 30);
    EXPECT_GT(ended, input.seen[1].at);
}

TEST(ScriptedHost, AClickReleasesOnlyAfterTheProgramReadTheMouse) {
    // Two programs: one that reads the mouse every 40 ms, and one that reads it as the driver
    // does (the state first, then the poll, which may wait and take in input, then the idle
    // report about the state it read before).
    for (const bool driver_order : {false, true}) {
        Rig rig("wait 30\nclick 10 20\nidle");
        // What each read returned, and how many events had arrived by then.
        std::vector<std::pair<std::size_t, int>> reads;
        try {
            std::uint64_t last = ~0ull;
            for (;;) {
                if (!driver_order) {
                    rig.machine.work(40 * milliseconds);
                    rig.machine.pump_input();
                }
                reads.push_back({rig.input.seen.size(), rig.input.buttons});
                const std::uint64_t seen = rig.input.changes;
                rig.machine.poll(PollKind::Mouse, seen, 25 * microseconds);
                if (!driver_order || seen == last) rig.machine.input_idle();
                last = seen;
            }
        } catch (const ScriptEnded&) {
        }
        ASSERT_EQ(rig.input.seen.size(), 3u) << driver_order;
        const auto& move = rig.input.seen[0].event;
        EXPECT_EQ(move.kind, InputEvent::Kind::PointerMove);
        EXPECT_EQ(move.x2, 20);
        EXPECT_EQ(move.y2, 40);
        EXPECT_TRUE(rig.input.seen[1].event.down);
        EXPECT_FALSE(rig.input.seen[2].event.down);
        EXPECT_GT(rig.input.seen[2].at, rig.input.seen[1].at);
        // Between press and release the program read the button as down.
        const bool read_down = std::any_of(reads.begin(), reads.end(), [](const auto& r) {
            return r.first == 2 && r.second == 1;
        });
        EXPECT_TRUE(read_down) << driver_order;
    }
}

TEST(ScriptedHost, ARunThatWaitsForNothingEnds) {
    // No step left and the program waits for input that can never come: the run is over.
    Rig empty("");
    EXPECT_LT(empty.run_polling_program(), 1 * milliseconds);

    ScriptedHost host(parse_script("wait 5"));
    EXPECT_EQ(host.wait(0, never), 5 * milliseconds);
    EXPECT_THROW(host.wait(5 * milliseconds, never), ScriptEnded);
    ScriptedHost waiting(parse_script("wait 5\nidle"));
    EXPECT_EQ(waiting.wait(0, never), 5 * milliseconds);
    EXPECT_EQ(waiting.wait(1 * milliseconds, 2 * milliseconds), 2 * milliseconds);
    // The idle step: waiting for input with nothing due is waiting for input.
    EXPECT_THROW(waiting.wait(5 * milliseconds, never), ScriptEnded);
}

TEST(ScriptedHost, CloseEndsTheProgramAtItsNextLookForInput) {
    Rig rig("wait 20\nclose\nwait 1000");
    try {
        rig.run_polling_program();
        ADD_FAILURE() << "the script ran out before the program ended";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
        EXPECT_GE(rig.machine.now(), 20 * milliseconds);
        EXPECT_LT(rig.machine.now(), 21 * milliseconds);
    }
}

Frame solid(std::uint8_t index) {
    Frame frame;
    frame.width = 320;
    frame.height = 200;
    frame.video_mode = 0x13;
    frame.pixels.assign(320 * 200, index);
    frame.colours[3 * index] = 0xFF;
    return frame;
}

TEST(ScriptedHost, ShotsKeepThePictureOnShowAtTheirTime) {
    const auto out = std::filesystem::path(testing::TempDir()) / "zq-shots";
    std::filesystem::remove_all(out);
    ScriptedHost host(parse_script("wait 10\nshot first\nwait 10\nshot second\nwait 10"), out);
    host.present(solid(1), 0);
    host.present(solid(2), 15 * milliseconds); // the retrace after the first shot was due
    host.present(solid(3), 19 * milliseconds);
    host.pace(25 * milliseconds);
    ASSERT_EQ(host.shots().size(), 2u);
    EXPECT_EQ(host.shot("first")->frame.pixels[0], 1);
    EXPECT_EQ(host.shot("first")->at, 15 * milliseconds);
    EXPECT_EQ(host.shot("second")->frame.pixels[0], 3);
    EXPECT_TRUE(std::filesystem::exists(out / "first.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "second.png"));
    EXPECT_THROW(host.pace(30 * milliseconds), ScriptEnded);
}

TEST(ScriptedHost, CapturesConsoleAndAudioOnTheTimeline) {
    const auto out = std::filesystem::path(testing::TempDir()) / "zq-capture";
    std::filesystem::remove_all(out);
    ScriptedHost host(parse_script("wait 100"), out);
    host.console("Zene? ");
    host.console("\u0151\r\n");
    const std::vector<std::int16_t> piece(2 * 480, 1000); // 10 ms
    host.audio(piece, 10 * milliseconds);
    host.audio(piece, 20 * milliseconds + 10'000); // follows within one sample: no gap
    host.audio(piece, 25 * milliseconds);          // overlaps: mixed
    EXPECT_EQ(host.console_text(), "Zene? \u0151\r\n");
    const auto& audio = host.audio_samples();
    ASSERT_EQ(audio.size(), 2u * 1680);
    EXPECT_EQ(audio[2 * 479], 0);
    EXPECT_EQ(audio[2 * 480], 1000);
    EXPECT_EQ(audio[2 * 960], 1000);
    EXPECT_EQ(audio[2 * 1200 + 1], 2000);
    EXPECT_EQ(audio[2 * 1679], 1000);
    host.write_console_file();
    host.write_audio_file();
    EXPECT_EQ(std::filesystem::file_size(out / "console.txt"), host.console_text().size());
    EXPECT_EQ(std::filesystem::file_size(out / "audio.wav"), 44 + 2 * audio.size());
}

// The same pieces, kept in memory and streamed into audio.wav, give the same timeline: gaps,
// continuations and overlaps, also one that reaches back into what is already written.
TEST(ScriptedHost, StreamsTheSameSoundAsItKeeps) {
    const auto out = std::filesystem::path(testing::TempDir()) / "zq-stream";
    std::filesystem::remove_all(out);
    const auto tone = [](std::size_t frames, std::int16_t level) {
        return std::vector<std::int16_t>(2 * frames, level);
    };
    struct Piece {
        Nanos at;
        std::vector<std::int16_t> stereo;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < 400; ++i) // 2 s of 5 ms pieces, each following the last
        pieces.push_back({i * 5 * milliseconds, tone(240, static_cast<std::int16_t>(i))});
    pieces.push_back({1'995 * milliseconds, tone(480, 300)});  // overlaps the last
    pieces.push_back({3 * seconds, tone(48'000, -7)});         // after a gap
    pieces.push_back({100 * milliseconds, tone(4'800, 1000)}); // long written by now
    pieces.push_back({5 * seconds, tone(10, 9)});
    pieces.push_back({65 * seconds, tone(960, 11)}); // after a minute of silence

    ScriptedHost kept(parse_script("wait 100"), out / "kept");
    ScriptedHost streamed(parse_script("wait 100"), out / "streamed");
    streamed.write_as_it_comes();
    for (const auto& piece : pieces) {
        kept.audio(piece.stereo, piece.at);
        streamed.audio(piece.stereo, piece.at);
    }
    EXPECT_LT(streamed.audio_samples().size(), 2u * audio_rate);
    kept.write_audio_file();
    streamed.write_audio_file();
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const auto expected = bytes(out / "kept" / "audio.wav");
    EXPECT_EQ(expected.size(), 44 + 2 * kept.audio_samples().size());
    EXPECT_EQ(bytes(out / "streamed" / "audio.wav"), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out / "streamed"), {}), 1);
}

} // namespace
} // namespace zq::host
