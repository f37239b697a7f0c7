#pragma once
// A song on its way out of a device: mixed in blocks that follow emulated time exactly, so the
// order position seen at a moment is the one being heard then, however the blocks fall.
#include "host/host.h"
#include "platform/detail/sound/module_player.h"
#include "platform/detail/sound/output_stage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zq::sound {

using host::Nanos;

struct SoundBlock {
    Nanos start = 0;                      // when its first frame sounds
    std::span<const std::int16_t> host;   // 48 kHz stereo frames
    std::span<const std::int16_t> device; // the device's own samples
};

class MusicStream {
  public:
    // The player must mix at the stage's rate and in its channels.
    MusicStream(std::unique_ptr<ModulePlayer> player, OutputStage stage, Nanos start);

    // Mixes the song from where it stands to `until` at master volume `volume` (64 full). The
    // block's spans stay valid until the next call.
    SoundBlock render_until(Nanos until, int volume);

    // The order-list entry reached so far, from 0.
    int order() const { return player_->order(); }

    const OutputStage& stage() const { return stage_; }

  private:
    std::int64_t frames_by(Nanos t) const;

    std::unique_ptr<ModulePlayer> player_;
    OutputStage stage_;
    Nanos start_;
    std::int64_t frames_ = 0; // device frames mixed so far
    std::vector<float> mix_;
    std::vector<std::int16_t> device_;
    std::vector<std::int16_t> host_;
};

} // namespace zq::sound
