#pragma once
// A module playing in blocks at a replay rate of the caller's choosing, mixed by libopenmpt: the
// software mixer behind both kits. The song repeats for ever, as the kits' songs do.
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>

namespace openmpt {
class module;
}

namespace zq::sound {

struct MixSettings {
    int rate = 22'000;     // frames a second
    int channels = 2;      // 1 mixes every channel into one, 2 pans them as the Amiga did
    int interpolation = 1; // taps: 1 none, 2 linear
    bool volume_ramping = false;
};

class ModulePlayer {
  public:
    // Nothing when libopenmpt cannot play the bytes.
    static std::unique_ptr<ModulePlayer> open(std::span<const std::uint8_t> module,
                                              const MixSettings& settings);
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    const MixSettings& settings() const { return settings_; }

    // Fills `interleaved` (frames × channels, nominal range ±1) with the next frames of the song.
    void render(std::span<float> interleaved);

    // The order-list entry now playing, from 0.
    int order() const;

  private:
    explicit ModulePlayer(const MixSettings& settings);
    void configure();

    MixSettings settings_;
    std::ostream quiet_log_{nullptr}; // libopenmpt's messages mean nothing to a kit's user
    std::unique_ptr<openmpt::module> module_;
};

// Whether libopenmpt accepts the bytes as a module.
bool playable(std::span<const std::uint8_t> module);

} // namespace zq::sound
