#pragma once
// The page's side of real-time pacing (host/real_time_pacer.h): the page's clock
// (performance.now), its sleeps, which are the page's turns (only then do events arrive and
// pictures show, so a long computation gives the page a turn now and then too), and the sound
// worklet's queue.
//
// A hidden page's timers are throttled: its sleeps end late, and the stretch lost is dropped
// (PaceClock re-ties), so the program neither races to catch up nor bursts when shown again.
#include "host/real_time_pacer.h"
#include "host/web_audio.h"
#include "host/web_input.h"

namespace zq::host {

class WebPaceSide final : public PacerSide {
  public:
    // A computation gives the page a turn at this grain, for its events and pictures.
    static constexpr Nanos turn_grain = 10 * milliseconds;

    WebPaceSide(WebInput& input, const WebAudio& audio) : input_(input), audio_(audio) {}

    Nanos real_now() const override;
    void gather(Nanos stamp) override;
    bool due(Nanos now) const override { return input_.due(now); }
    Nanos next_at() const override { return never; }
    bool poll(Nanos now, InputEvent& event) override { return input_.poll(now, event); }
    std::optional<Nanos> sound_queued() const override { return audio_.queued(); }
    bool sleep(Nanos left) override;
    bool take_arrival(Nanos stamp) override;

  private:
    WebInput& input_;
    const WebAudio& audio_;
};

} // namespace zq::host
