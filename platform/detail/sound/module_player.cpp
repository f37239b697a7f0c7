#include "platform/detail/sound/module_player.h"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <ostream>
#include <vector>

namespace zq::sound {

namespace {
constexpr int loop_for_ever = -1;
// libopenmpt pans a module's channels part way; twice its default separation is the Amiga's
// hard left and right.
constexpr int hard_panning_percent = 200;
constexpr int default_ramping = -1;
constexpr int no_ramping = 0;

std::unique_ptr<openmpt::module> load(std::span<const std::uint8_t> bytes, std::ostream& log) {
    if (bytes.empty()) return nullptr;
    try {
        return std::make_unique<openmpt::module>(bytes.data(), bytes.size(), log);
    } catch (const std::exception&) {
        return nullptr;
    }
}
} // namespace

std::unique_ptr<ModulePlayer> ModulePlayer::open(std::span<const std::uint8_t> bytes,
                                                 const MixSettings& settings) {
    std::unique_ptr<ModulePlayer> player(new ModulePlayer(settings));
    player->module_ = load(bytes, player->quiet_log_);
    if (!player->module_) return nullptr;
    player->configure();
    return player;
}

void ModulePlayer::configure() {
    module_->set_repeat_count(loop_for_ever);
    module_->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH,
                              settings_.interpolation);
    module_->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT,
                              hard_panning_percent);
    module_->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH,
                              settings_.volume_ramping ? default_ramping : no_ramping);
    try {
        // The kits resample as their own interpolation says, not as Paula did.
        module_->ctl_set_boolean("render.resampler.emulate_amiga", false);
    } catch (const std::exception&) {
        // An older libopenmpt has no such control and never emulates it.
    }
}

ModulePlayer::ModulePlayer(const MixSettings& settings) : settings_(settings) {}

ModulePlayer::~ModulePlayer() = default;

void ModulePlayer::render(std::span<float> interleaved) {
    const auto channels = static_cast<std::size_t>(settings_.channels);
    const std::size_t frames = interleaved.size() / channels;
    std::size_t done = 0;
    while (done < frames) {
        float* at = interleaved.data() + done * channels;
        const std::size_t want = frames - done;
        const std::size_t got = channels == 1
                                    ? module_->read(settings_.rate, want, at)
                                    : module_->read_interleaved_stereo(settings_.rate, want, at);
        if (got == 0) break; // cannot happen while the song repeats; keep silence, not a hang
        done += got;
    }
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(done * channels), interleaved.end(),
              0.0f);
}

int ModulePlayer::order() const {
    return module_->get_current_order();
}

bool playable(std::span<const std::uint8_t> bytes) {
    std::ostream quiet_log(nullptr);
    return load(bytes, quiet_log) != nullptr;
}

} // namespace zq::sound
