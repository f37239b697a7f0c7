#pragma once
// The headless host of the tests: virtual time, input from a script, and everything the program
// shows, prints and plays captured for comparison.
//
// Steps run in order on a script clock. Input steps take effect at the script clock's time;
// `wait MS` moves it on; `idle` and `click` hold it until the program has looked for input (at a
// later time than the last input it was handed, so that it has seen that input). The program's time
// drives the script: due steps run in whichever host call first sees a time at or past them, so a
// busy program that overruns a wait simply finds the next steps due.
#include "host/audio_capture.h"
#include "host/host.h"
#include "host/release_gate.h"
#include "host/script.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zq::host {

// Thrown from a host call when the script is done; the runner treats it as the end of the run
// (exit code 0 unless the program had ended by itself).
struct ScriptEnded {
    Nanos at = 0;
};

struct Shot {
    std::string name;
    Nanos at = 0;
    Frame frame;
};

class ScriptedHost final : public Host {
  public:
    // With an output folder, shots are written there as PNG files (the folder is created).
    explicit ScriptedHost(Script script, std::optional<std::filesystem::path> output = {});

    bool poll_input(Nanos now, InputEvent& event) override;
    Nanos wait(Nanos now, Nanos deadline) override;
    void pace(Nanos now) override;
    void input_idle(Nanos now) override;
    void present(const Frame& frame, Nanos now) override;
    void console(std::string_view utf8) override;
    // Kept, and passed on to standard error.
    void error_line(std::string_view utf8) override;
    void audio(std::span<const std::int16_t> stereo, Nanos now) override;
    void pointer_moved(int x2, int y2) override;

    const Frame& frame() const { return frame_; }
    const std::vector<Shot>& shots() const { return shots_; }
    const Shot* shot(std::string_view name) const;
    const std::string& console_text() const { return console_; }
    const std::string& error_text() const { return errors_; }
    const std::vector<std::int16_t>& audio_samples() const { return audio_.samples(); }
    // The latest emulated time that a host call reported.
    Nanos last_time() const { return last_time_; }
    int presents() const { return presents_; }
    HalfPixels pointer() const { return pointer_; }

    // For a long run: from here on shots go only to their PNG files and the sound into audio.wav
    // as it arrives, so that memory stays flat; shots() and audio_samples() keep none of it.
    void write_as_it_comes();

    // console.txt and audio.wav in the output folder.
    void write_console_file() const;
    void write_audio_file();

  private:
    struct Pending {
        Nanos at;
        InputEvent event;
        bool click_press;
    };
    enum class ClickState : std::uint8_t { None, AwaitingDelivery, AwaitingRead };

    void see(Nanos now);
    void run_steps(Nanos now);
    bool start_step(const ScriptStep& step, Nanos now);
    void finish_step(Nanos at);
    void queue(const InputEvent& event, bool click_press = false);
    void queue_key(KeyStroke key, bool down);
    void queue_button(MouseButton button, bool down, bool click_press = false);
    void take_shot(const std::string& name, Nanos at);
    bool read_since_delivery(Nanos now) const;
    void release_click(Nanos now);
    bool idle_step_waiting() const;
    bool script_done() const { return next_step_ >= script_.steps.size(); }
    Nanos next_own_time(Nanos now) const;

    Script script_;
    std::optional<std::filesystem::path> output_;
    std::size_t next_step_ = 0;
    bool step_started_ = false;
    Nanos script_time_ = 0; // the script clock
    Nanos wait_until_ = 0;  // the running wait step's end
    ClickState click_ = ClickState::None;
    Nanos last_delivery_at_ = -1; // when poll_input last handed out an event
    // Only keys: a click waits for a read of its own, and a script's press and release steps
    // keep the times the script gives them.
    ReleaseGate release_gate_{ReleaseGate::Holds::Keys};
    std::deque<Pending> pending_;
    HalfPixels pointer_{640, 480};

    Frame frame_;
    std::vector<Shot> shots_;
    std::string console_;
    std::string errors_;
    AudioCapture audio_;
    Nanos last_time_ = 0;
    int presents_ = 0;
    bool keep_shots_ = true;
};

} // namespace zq::host
