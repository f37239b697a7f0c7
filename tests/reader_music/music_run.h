#pragma once
// One run of the fixture issue's whole reader with music, on the scripted host, in a scratch
// folder that holds the fixture's ZQ#49.EXE and issue.json; and what a user would have heard
// and seen, read back from what the host was handed.
#include "app/run_reader.h"
#include "host/scripted_host.h"
#include "issue/builder/loaded_issue.h"
#include "platform/pc.h"
#include "tests/support/arena_chain.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/watching_host.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq::test {

using host::Nanos;

// A button going down, as the program was handed it, in screen pixels.
struct Press {
    Nanos at = 0;
    int x = 0;
    int y = 0;
};

// A key going down, as the program was handed it.
struct KeyDown {
    Nanos at = 0;
    std::uint8_t scan = 0;
};

// The watching host that also keeps when the program was handed each press and key and when
// the sound began, and the DOS arena as it stood when each shot of the script was taken.
class ListeningHost final : public WatchingHost {
  public:
    explicit ListeningHost(host::ScriptedHost& inner) : WatchingHost(inner), script_(inner) {}
    // The PC whose arena the shots record; it must outlive the run.
    void watch(Pc& pc) { pc_ = &pc; }

    bool poll_input(Nanos now, host::InputEvent& event) override;
    Nanos wait(Nanos now, Nanos deadline) override;
    void pace(Nanos now) override;
    void input_idle(Nanos now) override;
    void present(const host::Frame& frame, Nanos now) override;
    void audio(std::span<const std::int16_t> stereo, Nanos now) override;

    std::vector<Press> presses;
    std::vector<KeyDown> keys;
    Nanos first_sound_block = -1; // when the first block of sound began
    std::map<std::string, ArenaChain> arena_at_shot;

  private:
    struct ShotWatch;
    void note_new_shots();

    host::ScriptedHost& script_;
    Pc* pc_ = nullptr;
};

struct MusicRun {
    std::unique_ptr<ScratchFolder> scratch;
    std::filesystem::path folder; // the run's current folder, in `scratch`
    LoadedIssue tables;
    std::unique_ptr<host::ScriptedHost> script_host;
    std::unique_ptr<ListeningHost> host;
    std::unique_ptr<Pc> pc; // as the run left it
    ReaderOutcome outcome;

    const host::Shot& shot(const std::string& name) const;
    Nanos shot_at(const std::string& name) const { return shot(name).at; }
    const std::vector<std::int16_t>& samples() const { return script_host->audio_samples(); }
    bool has_file(const std::string& name) const;
    std::vector<std::uint8_t> file(const std::string& name) const;
    // The decompressed stream of a blob, from the run's program file.
    std::vector<std::uint8_t> blob(BlobIndex index) const;
};

// What a run finds in its folder besides the program file, and the room on its disk.
struct RunSetup {
    std::function<void(const std::filesystem::path& folder)> prepare;
    std::optional<std::uint64_t> disk_room; // no file the run writes grows past this
};

// `name` names the scratch folder and the folder of the shots
// (build/test-output/reader_music/NAME).
MusicRun run_music(const std::string& name, const std::string& script_text,
                   const RunSetup& setup = {});

// A scratch folder with the fixture's program file and issue.json, and its tables; no run yet.
MusicRun music_folder(const std::string& name);

// Readers started at once in the folder of `run`, one process each, on the same script: how each
// ended (its exit code, or -1 when it did not end by itself with one).
std::vector<int> run_readers_at_once(const MusicRun& run, const std::string& script_text,
                                     int count);

// The intro as the display showed it, in mode 13h: its first frame with the display on (the
// mode set's own frames are blanked), the first in the picture's
// own colours, the first after that in other colours (the fade-out's start) and its last frame;
// and the frame that followed the intro. Null where there was none.
struct IntroFrames {
    const Presented* first = nullptr;
    const Presented* faded_in = nullptr;
    const Presented* fading_out = nullptr;
    const Presented* last = nullptr;
    const Presented* next = nullptr;
};
IntroFrames intro_frames(const MusicRun& run);
bool all_white(const Presented& frame);

// The sound on the host's 48 kHz stereo timeline. Time t falls in frame sample_frame_at(t);
// samples past the end of what was captured are silence.
double loudness(const std::vector<std::int16_t>& samples, Nanos from, Nanos to);
bool silent(const std::vector<std::int16_t>& samples, Nanos from, Nanos to);
// The start of the first frame at or after `from` that is not silent (-1: none).
Nanos first_sound_from(const std::vector<std::int16_t>& samples, Nanos from);
// The start of the last frame before `to` that is not silent (-1: none).
Nanos last_sound_before(const std::vector<std::int16_t>& samples, Nanos to);
Nanos frame_time(std::int64_t frame);
// Where between `from` and `to` a stretch begins that sounds, sample for sample, as the
// `length` of sound from `reference` on (-1: nowhere).
Nanos same_sound(const std::vector<std::int16_t>& samples, Nanos reference, Nanos length,
                 Nanos from, Nanos to);

// The music loud enough to be heard plainly (the fixture's square wave at full volume is far
// above it), and a loudness in 16-bit sample units.
inline constexpr double audible = 500.0;

// Where the reader's screens answer, in screen pixels.
struct Point {
    int x;
    int y;
};
inline constexpr Point title_click = {320, 240};
inline constexpr Point music_button = {372, 440};
inline constexpr Point quit_button = {457, 440};
inline constexpr Point music_off_line = {100, 184}; // text row 11, left title column
inline constexpr Point song_line = {100, 200};      // text row 12, left title column
std::string click(Point p);

} // namespace zq::test
