#pragma once
// The window's time: emulated time follows the real clock. The program sleeps while it waits or
// runs ahead, and the window's events are taken in meanwhile, stamped with the emulated time
// of their arrival; while it computes they are gathered every few milliseconds. While only sound
// falls due and enough of it is queued, the program sleeps on past the deadline and catches up
// in one stretch, so that it wakes a few dozen times a second rather than at every interrupt.
#include "host/host.h"
#include "host/pace_clock.h"
#include "host/sound_lateness.h"
#include "host/window_audio.h"
#include "host/window_input.h"

namespace zq::host {

class WindowPacer {
  public:
    WindowPacer(WindowInput& input, WindowAudio& audio) : input_(input), audio_(audio) {}

    // Takes in every event waiting now.
    void gather(Nanos stamp);
    // The same, at most once a grain of real time.
    void gather_now_and_then(Nanos stamp);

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
    void sleep_until_real(Nanos real_target, Nanos stamp);
    // Sleeps until `late` past the real time of `deadline`, or until input arrives.
    Nanos wait_late(Nanos now, Nanos deadline, Nanos late);

    WindowInput& input_;
    WindowAudio& audio_; // closed here once it is quiet
    PaceClock clock_;
    SoundPace sound_pace_;
    Nanos last_gather_ = 0; // real time
    Nanos busy_for(Nanos real) const;
    Nanos busy_ = 0;    // the longest span of the host's own work of late
    Nanos busy_at_ = 0; // real time
};

} // namespace zq::host
