#pragma once
// The music subsystem on a fresh emulated PC in a scratch folder of its own, driven by a script
// like a user's session, with the presented frames and the sound's start times kept.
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
#include "tests/support/arena_chain.h"
#include "tests/support/recording_host.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/watching_host.h"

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

// The watching host that also keeps the sound, when each block of it started.
class SoundWatchingHost final : public WatchingHost {
  public:
    using WatchingHost::WatchingHost;
    void audio(std::span<const std::int16_t> stereo, host::Nanos now) override {
        sound.push_back({now, {stereo.begin(), stereo.end()}});
        WatchingHost::audio(stereo, now);
    }

    std::vector<AudioBlock> sound;
};

// The root mean square of the sound that plays between two moments.
double loudness_between(const std::vector<AudioBlock>& sound, host::Nanos from, host::Nanos to);

// What the start-up's first two steps leave: the program's block shrunk, and the control block
// behind it copied.
inline constexpr std::uint16_t shrunk_program_paragraphs = 11'601;
ArenaHeaderCopy shrink_program_block(Dos& dos);

class MusicTest : public ::testing::Test {
  protected:
    void TearDown() override;

    // A new session on the script; the PC is switched on and the program's block shrunk, as
    // the start-up's first steps leave it.
    void start(std::string_view script_text);
    // Runs `step` until it returns (true) or the script runs out (false).
    bool run(const std::function<void()>& step);
    // The device as the start-up questions would have left it.
    void choose(SoundOutput output);

    bool file_exists(const std::string& name) const;
    ArenaChain arena_chain();
    // The text-mode screen's row as characters (code page 437 bytes).
    std::string text_row(int row);
    host::Nanos now() { return pc_->machine().now(); }

    std::unique_ptr<host::ScriptedHost> script_host_;
    std::unique_ptr<SoundWatchingHost> host_;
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
    ScratchFolder folder_{"zq-music", ScratchFolder::Enter::Yes};
};

} // namespace zq::test
