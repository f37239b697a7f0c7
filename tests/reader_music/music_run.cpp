/*
 * Runs the reader on a scripted host in a folder of its own, then turns what the host recorded
 * into answers a test can check. A run copies the fixture, loads its tables, builds the hosts and
 * the PC, and only then starts the reader. While it goes, the listening host passes calls on and
 * notes presses, keys, the first sound and the arena at new shots. The measuring functions
 * afterwards work on the recorded frames and on one interleaved stereo sample vector, converting
 * between nanoseconds and sample indices.
 */
#include "tests/reader_music/music_run.h"

#include "host/audio_capture.h"
#include "host/script.h"
#include "issue/builder/program_file.h"
#include "platform/detail/memory_arena.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace zq::test {

namespace {
const std::filesystem::path program_folder = ZQ49_FIXTURE_PROGRAM;
const std::filesystem::path output_root = ZQ49_TEST_OUTPUT;

// The factor two is for the interleaved channels, so the index is always even and starts a stereo
// pair. Negative times count as zero.
std::size_t first_index(Nanos at) {
    return static_cast<std::size_t>(2 * host::sample_frame_at(std::max<Nanos>(at, 0)));
}
} // namespace

// Shots are taken inside whichever call sees their step due, and a call may end the script.
struct ListeningHost::ShotWatch {
    ListeningHost& host;
    // A destructor does this so that early returns and exceptions passing through the call are
    // covered too.
    ~ShotWatch() { host.note_new_shots(); }
};

void ListeningHost::note_new_shots() {
    const auto& shots = script_.shots();
    // The map's size doubles as the index of the first shot not yet recorded, which holds only
    // while shot names differ within a script.
    for (std::size_t i = arena_at_shot.size(); i < shots.size(); ++i)
        arena_at_shot[shots[i].name] = pc_ ? arena_chain(pc_->arena()) : ArenaChain{};
}

bool ListeningHost::poll_input(Nanos now, host::InputEvent& event) {
    ShotWatch watch{*this};
    if (!WatchingHost::poll_input(now, event)) return false;
    // Halving brings the event's coordinates to the screen pixels in which the click points are
    // given.
    if (event.kind == host::InputEvent::Kind::Button && event.down)
        presses.push_back({now, event.x2 / 2, event.y2 / 2});
    if (event.kind == host::InputEvent::Kind::Key && event.down) keys.push_back({now, event.scan});
    return true;
}

Nanos ListeningHost::wait(Nanos now, Nanos deadline) {
    ShotWatch watch{*this};
    return WatchingHost::wait(now, deadline);
}

void ListeningHost::pace(Nanos now) {
    ShotWatch watch{*this};
    WatchingHost::pace(now);
}

void ListeningHost::input_idle(Nanos now) {
    ShotWatch watch{*this};
    WatchingHost::input_idle(now);
}

void ListeningHost::present(const host::Frame& frame, Nanos now) {
    ShotWatch watch{*this};
    WatchingHost::present(frame, now);
}

void ListeningHost::audio(std::span<const std::int16_t> stereo, Nanos now) {
    // A block of zeros counts as the beginning too; only an empty one is passed over.
    if (first_sound_block < 0 && !stereo.empty()) first_sound_block = now;
    WatchingHost::audio(stereo, now);
}

const host::Shot& MusicRun::shot(const std::string& name) const {
    const host::Shot* s = script_host->shot(name);
    if (s == nullptr) throw std::runtime_error("no shot " + name);
    return *s;
}

bool MusicRun::has_file(const std::string& name) const {
    return std::filesystem::exists(folder / name);
}

std::vector<std::uint8_t> MusicRun::file(const std::string& name) const {
    return read_file(folder / name);
}

std::vector<std::uint8_t> MusicRun::blob(BlobIndex index) const {
    const ProgramFile program(folder / "ZQ#49.EXE", tables.data());
    return program.explode_at(tables.blobs[index], "a fixture blob");
}

MusicRun music_folder(const std::string& name) {
    MusicRun run;
    run.scratch = std::make_unique<ScratchFolder>("zq-reader-music-" + name);
    run.folder = run.scratch->path();
    for (const char* file : {"ZQ#49.EXE", "issue.json"})
        std::filesystem::copy_file(program_folder / file, run.folder / file);
    run.tables = load_issue_json(run.folder / "issue.json");
    return run;
}

MusicRun run_music(const std::string& name, const std::string& script_text, const RunSetup& setup) {
    MusicRun run = music_folder(name);
    if (setup.prepare) setup.prepare(run.folder);

    const host::Script script = host::parse_script(script_text);
    const auto shots = output_root / name;
    // Shots left by an earlier run of the same name must not pass for this run's.
    std::filesystem::remove_all(shots);
    run.script_host = std::make_unique<host::ScriptedHost>(script, shots);
    run.host = std::make_unique<ListeningHost>(*run.script_host);
    // The PC and the hosts refer to one another by address. They live on the heap, so those
    // references stay good when the MusicRun is moved.
    run.pc =
        std::make_unique<Pc>(host::apply_machine_lines(script, apply_machine_setting), *run.host);
    // This has to come before the reader starts, or shots would be recorded with an empty chain.
    run.host->watch(*run.pc);
    const InFolder inside(run.folder);
    // The limit begins after the fixture copy and `prepare`, so neither is held to it, and it ends
    // when this function returns.
    std::optional<FileSizeLimit> full;
    if (setup.disk_room) full.emplace(*setup.disk_room);
    run.outcome = run_reader(*run.pc, run.tables.data());
    return run;
}

std::vector<int> run_readers_at_once(const MusicRun& run, const std::string& script_text,
                                     int count) {
    // The pipe is a starting gate: nothing is ever written, and a read returns only once every
    // write end is closed. Each child therefore closes its own inherited copy before it waits.
    const host::Script script = host::parse_script(script_text);
    int start[2];
    if (::pipe(start) != 0) throw std::runtime_error("no pipe");
    std::vector<pid_t> readers;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            char go = 0; // the parent's close lets every reader go at once
            while (::read(start[0], &go, 1) < 0 && errno == EINTR) continue;
            // Stays -1 if the script ended first or something was thrown, and leaves the process
            // as 255. The child goes out through _exit so that it never runs the parent's
            // destructors or the test framework's exit work.
            int code = -1;
            try {
                host::ScriptedHost host(script);
                Pc pc(host::apply_machine_lines(script, apply_machine_setting), host);
                const InFolder inside(run.folder);
                const ReaderOutcome outcome = run_reader(pc, run.tables.data());
                if (!outcome.script_ended) code = outcome.exit_code;
            } catch (...) {
            }
            ::_exit(code < 0 ? 255 : code);
        }
        // A fork that fails adds no entry, so the result can be shorter than `count`.
        if (pid > 0) readers.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::vector<int> codes;
    for (const pid_t pid : readers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // 255 is kept for a child without an exit code of its own; death by a signal also gives
        // -1.
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) != 255;
        codes.push_back(ended ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

IntroFrames intro_frames(const MusicRun& run) {
    const std::vector<std::uint8_t> picture = run.blob(intro_picture_blob);
    // Palette levels of 0 to 63 are scaled to 0 to 255, rounded to nearest: 32 gives (8160 + 31) /
    // 63 = 130, and 63 gives 255. The frames are compared for exact equality, so the rounding
    // matters.
    std::array<std::uint8_t, 768> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<std::uint8_t>((picture[32 + i] * 255 + 31) / 63);
    constexpr int intro_mode = 0x13;
    // The pointers lead into the run's own list of frames and are good only as long as the run is.
    IntroFrames intro;
    for (const Presented& p : run.host->presented) {
        if (p.video_mode != intro_mode) {
            if (intro.first && !intro.next) intro.next = &p;
            continue;
        }
        if (!intro.first && !p.blank) intro.first = &p;
        // The order of these tests matters: a fade-out can be found only once the full colours
        // have been seen, so the changing colours of the fade-in are not taken for it.
        if (!intro.faded_in && p.colours == colours) intro.faded_in = &p;
        if (intro.faded_in && !intro.fading_out && p.colours != colours) intro.fading_out = &p;
        intro.last = &p;
    }
    return intro;
}

bool all_white(const Presented& frame) {
    return std::all_of(frame.colours.begin(), frame.colours.end(),
                       [](std::uint8_t c) { return c == 255; });
}

double loudness(const std::vector<std::int16_t>& samples, Nanos from, Nanos to) {
    const std::size_t first = first_index(from);
    const std::size_t last = first_index(to);
    if (last <= first) return 0.0;
    double sum = 0;
    for (std::size_t i = first; i < last && i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    // The root mean square over the whole span asked for, even where the capture is shorter: a
    // steady 1000 that fills only half of it gives about 707.
    return std::sqrt(sum / static_cast<double>(last - first));
}

// An empty span, or one wholly past the capture, is silent.
bool silent(const std::vector<std::int16_t>& samples, Nanos from, Nanos to) {
    for (std::size_t i = first_index(from); i < first_index(to) && i < samples.size(); ++i)
        if (samples[i] != 0) return false;
    return true;
}

Nanos frame_time(std::int64_t frame) {
    // Whole seconds and the remainder are converted apart, which keeps the product small on long
    // captures. At 48,000 frames a second, frame 72,000 gives 1 s plus 24,000 frames, or 1.5 s.
    return frame / host::audio_rate * host::seconds +
           frame % host::audio_rate * host::seconds / host::audio_rate;
}

Nanos first_sound_from(const std::vector<std::int16_t>& samples, Nanos from) {
    for (std::size_t i = first_index(from); i < samples.size(); ++i)
        if (samples[i] != 0) return frame_time(static_cast<std::int64_t>(i / 2));
    return -1;
}

Nanos last_sound_before(const std::vector<std::int16_t>& samples, Nanos to) {
    // Counting down inside the condition lets the unsigned index reach 0 without wrapping. The
    // minimum covers a `to` beyond the capture.
    for (std::size_t i = std::min(first_index(to), samples.size()); i-- > 0;)
        if (samples[i] != 0) return frame_time(static_cast<std::int64_t>(i / 2));
    return -1;
}

Nanos same_sound(const std::vector<std::int16_t>& samples, Nanos reference, Nanos length,
                 Nanos from, Nanos to) {
    // A search range that takes in `reference` itself would match there, so callers must keep it
    // outside.
    const std::size_t wanted = first_index(reference);
    const std::size_t count = first_index(length);
    if (wanted + count > samples.size()) return -1;
    // Steps of two keep left compared with left. `to` bounds where the stretch may begin, not
    // where it ends, and the earliest match wins.
    for (std::size_t at = first_index(from); at <= first_index(to); at += 2) {
        if (at + count > samples.size()) break;
        if (std::equal(samples.begin() + static_cast<std::ptrdiff_t>(at),
                       samples.begin() + static_cast<std::ptrdiff_t>(at + count),
                       samples.begin() + static_cast<std::ptrdiff_t>(wanted)))
            return frame_time(static_cast<std::int64_t>(at / 2));
    }
    return -1;
}

// The line end is included so that script pieces can simply be joined.
std::string click(Point p) {
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

} // namespace zq::test
