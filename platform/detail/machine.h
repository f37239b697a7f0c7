#pragma once
// The heart of the emulated PC: its clock, the timer interrupts of the kits, the display's
// retrace pacing, the input arriving from the host, and the rule that a poll which cannot see
// anything change waits for the next event instead of spinning.
#include "host/host.h"
#include "platform/machine_config.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace zq {

using host::Nanos;

// What a poll looks at; a program loop that polls some of these and sees nothing change waits
// until one of them can change.
enum class PollKind : std::uint8_t { Retrace, Mouse, Keyboard, KeyboardPort, SongPosition, Count };

// The display side of the clock: the VGA tells when its retraces begin and presents a picture
// that changed.
class RetraceSource {
  public:
    virtual ~RetraceSource() = default;
    virtual Nanos next_retrace_edge(Nanos now) const = 0;  // next start or end of a retrace
    virtual Nanos next_retrace_start(Nanos now) const = 0; // next start strictly after now
    virtual bool picture_changed() const = 0;
    virtual void present(Nanos now) = 0;
};

// Receives the host's input events (the mouse driver and the keyboard).
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void take(const host::InputEvent& event) = 0;
};

class Machine {
  public:
    using TimerHandler = std::function<void(Nanos now)>;
    using TimerId = int;

    Machine(const MachineConfig& config, host::Host& host);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineConfig& config() const { return config_; }
    host::Host& host() { return host_; }
    Nanos now() const { return now_; }

    // A platform call that did work: its cost passes, timer handlers due meanwhile run, and a
    // changed picture is presented at each retrace start crossed.
    void work(Nanos cost);

    // A platform call that looked at something; `observed` sums up what it saw. A run of polls
    // that see nothing new, with no other call among them, waits for the next event.
    void poll(PollKind kind, std::uint64_t observed, Nanos cost);

    // An input poll found nothing new: the host hears of it, and a closed window ends the
    // program here (ProgramExit with code 0).
    void input_idle();

    // Lets time pass until `t`, without the spin rule (a deliberate wait).
    void advance_to(Nanos t);

    // Pulls the host's due input events into the sinks.
    void pump_input();

    TimerId add_timer(Nanos period, TimerHandler handler);
    void remove_timer(TimerId id);

    void attach_display(RetraceSource& display) { display_ = &display; }
    void attach_input(InputSink& sink) { input_sinks_.push_back(&sink); }

    bool close_requested() const { return close_requested_; }

  private:
    struct Timer {
        TimerId id;
        Nanos period;
        Nanos next;
        TimerHandler handler;
    };

    void wait_for_event();
    Nanos next_timer_due() const;
    void run_due_work(Nanos until);
    void reset_spin();

    MachineConfig config_;
    host::Host& host_;
    Nanos now_ = 0;
    Nanos paced_ = 0;
    RetraceSource* display_ = nullptr;
    std::vector<InputSink*> input_sinks_;
    std::vector<Timer> timers_;
    TimerId next_timer_id_ = 1;
    bool close_requested_ = false;

    static constexpr int poll_kinds = static_cast<int>(PollKind::Count);
    std::array<std::uint64_t, poll_kinds> last_observed_{};
    std::array<bool, poll_kinds> observed_once_{};
    std::uint32_t spin_kinds_ = 0;
    int quiet_polls_ = 0;
};

} // namespace zq
