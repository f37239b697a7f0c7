#pragma once
// The page's sound: the kits' stereo goes to an AudioWorklet (host/web/zq49-audio.js) that
// plays it from a short queue, which the pacer keeps filled (host/sound_lateness.h). The page
// may start sound only after the user's first key or click: until then nothing is queued and
// the program is paced by the clock alone.
#include "host/host.h"

#include <optional>
#include <span>

namespace zq::host {

class WebAudio {
  public:
    // Tells the page how its queue starts and how long it may grow.
    WebAudio();

    // As Host::audio; dropped while the page has no sound yet.
    void play(std::span<const std::int16_t> stereo, Nanos now);

    // How long the queued sound plays; nullopt while the page has no sound.
    std::optional<Nanos> queued() const;
};

} // namespace zq::host
