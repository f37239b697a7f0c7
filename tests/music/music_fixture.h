#pragma once
// The music subsystem on a fresh emulated PC in a directory of its own, driven by a script like
// a user's session, with the presented frames and the sound's start times kept.
#include "common/work_buffer.h"
#include "host/scripted_host.h"
#include "music/arena_header.h"
#include "music/intro.h"
#include "music/playback.h"
#include "music/player_snapshot.h"
#include "music/sound_device.h"
#include "music/startup_questions.h"
#include "platform/pc.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::test {

struct Presented {
    host::Nanos at = 0;
    std::array<std::uint8_t, 768> colours{};
    int video_mode = 0;
};

struct SoundPiece {
    host::Nanos at = 0;
    std::vector<std::int16_t> stereo;
};

// Hands every call on to the scripted host and remembers what was presented and played, when.
class WatchingHost final : public host::Host {
  public:
    explicit WatchingHost(host::ScriptedHost& inner) : inner_(inner) {}

    bool poll_input(host::Nanos now, host::InputEvent& event) override {
        return inner_.poll_input(now, event);
    }
    host::Nanos wait(host::Nanos now, host::Nanos deadline) override {
        return inner_.wait(now, deadline);
    }
    void pace(host::Nanos now) override { inner_.pace(now); }
    void input_idle(host::Nanos now) override { inner_.input_idle(now); }
    void present(const host::Frame& frame, host::Nanos now) override;
    void console(std::string_view utf8) override { inner_.console(utf8); }
    void audio(std::span<const std::int16_t> stereo, host::Nanos now) override;
    void pointer_moved(int x2, int y2) override { inner_.pointer_moved(x2, y2); }

    std::vector<Presented> presented;
    std::vector<SoundPiece> sound;

  private:
    host::ScriptedHost& inner_;
};

// The root mean square of the sound that plays between two moments.
double loudness_between(const std::vector<SoundPiece>& sound, host::Nanos from, host::Nanos to);

// What the start-up's first two steps leave: the program's block shrunk, and the control block
// behind it copied.
inline constexpr std::uint16_t shrunk_program_paragraphs = 11'601;
ArenaHeaderCopy shrink_program_block(Dos& dos);

// A DOS memory control block as the chain holds it.
struct ArenaBlock {
    std::uint16_t segment = 0;
    std::uint8_t type = 0;
    std::uint16_t owner = 0;
    std::uint16_t paragraphs = 0;
    friend bool operator==(const ArenaBlock&, const ArenaBlock&) = default;
};

class MusicTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new session on the script; the PC is switched on and the program's block shrunk, as
    // the start-up's first steps leave it.
    void start(std::string_view script_text);
    // Runs `step` until it returns (true) or the script runs out (false).
    bool run(const std::function<void()>& step);
    // The device as the start-up questions would have left it.
    void choose(SoundOutput output);

    void write_file(const std::string& name, std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> read_file(const std::string& name) const;
    bool file_exists(const std::string& name) const;
    std::vector<ArenaBlock> arena_chain();
    // The text-mode screen's row as characters (code page 437 bytes).
    std::string text_row(int row);
    host::Nanos now() { return pc_->machine().now(); }

    std::unique_ptr<host::ScriptedHost> script_host_;
    std::unique_ptr<WatchingHost> host_;
    std::unique_ptr<Pc> pc_;
    Palette menu_palette_{};
    std::unique_ptr<Screen> screen_;
    WorkBuffer work_buffer_{};
    ArenaHeaderCopy arena_{};
    SoundDevice device_{};
    std::unique_ptr<PlayerSnapshot> snapshot_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<StartupQuestions> questions_;
    std::unique_ptr<Intro> intro_;

  private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

} // namespace zq::test
