#pragma once
// A real-time host's time: emulated time follows the real clock. The program sleeps while it
// waits or runs ahead, and input that arrives meanwhile is stamped with the emulated time of its
// arrival; while it computes, input is gathered now and then. While only sound falls due and
// enough of it is queued, the program sleeps on past the deadline and catches up in one stretch,
// so that it wakes a few dozen times a second rather than at every interrupt
// (host/sound_lateness.h). The window and the page differ only in how they sleep and take input:
// their PacerSide.
#include "host/host.h"
#include "host/pace_clock.h"
#include "host/sound_lateness.h"

#include <optional>

namespace zq::host {

class PacerSide {
  public:
    virtual ~PacerSide() = default;

    virtual Nanos real_now() const = 0;
    // Takes in the input waiting now, stamped `stamp`.
    virtual void gather(Nanos stamp) = 0;
    // Whether input is due at `now`, and when the first queued input is (never: none is).
    virtual bool due(Nanos now) const = 0;
    virtual Nanos next_at() const = 0;
    // The next input due at `now`, if any.
    virtual bool poll(Nanos now, InputEvent& event) = 0;
    // How long the queued sound lasts before the device goes short; nullopt while there is no
    // sound.
    virtual std::optional<Nanos> sound_queued() const = 0;
    // Where the queue is refilled and how far (host/sound_lateness.h).
    virtual SoundMarks sound_marks() const { return {}; }
    // Sleeps for `left` of real time (never: without end) or until something arrives; true when
    // something did, to be taken with take_arrival.
    virtual bool sleep(Nanos left) = 0;
    // Queues what arrived, stamped `stamp`; true when it was input for the program.
    virtual bool take_arrival(Nanos stamp) = 0;
    // Whether a sleep that ends late means a busy machine, whose next wake-up may be as late: the
    // sound queue is then kept fuller by that much, as for the host's own work (host_busy). Not
    // where timers are slowed on purpose (a hidden page), which no queue outlasts.
    virtual bool late_wakes_are_load() const { return false; }
};

class RealTimePacer {
  public:
    // Input is gathered at `gather_grain` of real time while the program computes.
    RealTimePacer(PacerSide& side, Nanos gather_grain) : side_(side), gather_grain_(gather_grain) {}

    void gather(Nanos stamp);
    // The same, at most once a grain of real time.
    void gather_now_and_then(Nanos stamp);

    // As Host::poll_input: a program polls many times between two wakes, and a look for new
    // input every grain keeps it as fresh, at a fraction of the calls.
    bool poll_input(Nanos now, InputEvent& event);
    // As Host::wait: sleeps until `deadline` in real time, or until input arrives.
    Nanos wait(Nanos now, Nanos deadline);
    // As Host::wait_for_sound: the same, sleeping on while the queued sound lasts.
    Nanos wait_for_sound(Nanos now, Nanos deadline, Nanos seen);
    // As Host::pace: sleeps while emulated time runs ahead of the real clock.
    void pace(Nanos now);
    // The host spent `span` of real time on its own work (drawing a frame); the sound queue is
    // kept full enough to outlast the longest such span of the last few seconds.
    void host_busy(Nanos span);

  private:
    Nanos busy_for(Nanos real) const;
    void sleep_until_real(Nanos real_target, Nanos stamp);
    // Sleeps until `late` past the real time of `deadline`, or until input arrives.
    Nanos wait_late(Nanos now, Nanos deadline, Nanos late);

    PacerSide& side_;
    Nanos gather_grain_;
    PaceClock clock_;
    Nanos last_gather_ = 0; // real time
    Nanos busy_ = 0;        // the longest span of the host's own work of late
    Nanos busy_at_ = 0;     // real time
};

} // namespace zq::host
