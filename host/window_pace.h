#pragma once
// The window's side of real-time pacing (host/real_time_pacer.h): the steady clock, SDL's event
// queue to sleep on, and the sound device's queue, which a long sleep closes once it is quiet.
// The sound played since the last sleep or look for input goes to the device at the next.
#include "host/real_time_pacer.h"
#include "host/window_audio.h"
#include "host/window_input.h"

#include <SDL.h>

namespace zq::host {

class WindowPaceSide final : public PacerSide {
  public:
    // Events are gathered at this real-time grain while the program computes.
    static constexpr Nanos gather_grain = 4 * milliseconds;

    WindowPaceSide(WindowInput& input, WindowAudio& audio) : input_(input), audio_(audio) {}

    Nanos real_now() const override;
    void gather(Nanos stamp) override;
    bool due(Nanos now) const override { return input_.due(now); }
    Nanos next_at() const override { return input_.next_at(); }
    bool poll(Nanos now, InputEvent& event) override { return input_.poll(now, event); }
    std::optional<Nanos> sound_queued() const override { return audio_.queued(); }
    SoundMarks sound_marks() const override { return WindowAudio::marks; }
    bool sleep(Nanos left) override;
    bool take_arrival(Nanos stamp) override;
    bool late_wakes_are_load() const override { return true; }

  private:
    WindowInput& input_;
    WindowAudio& audio_;
    SDL_Event event_{}; // what the last sleep woke to
};

} // namespace zq::host
