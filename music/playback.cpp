#include "music/playback.h"

#include "common/fatal_error.h"

#include <string>

namespace zq {

namespace {
constexpr std::uint16_t start_volume = 63;
constexpr std::uint16_t last_fade_volume = 1;
} // namespace

Playback::Playback(const SoundDevice& device, GoldPlay& goldplay, Gus& gus,
                   PlayerSnapshot& snapshot, Screen& screen, Dos& dos, const ArenaHeaderCopy& arena)
    : device_(device), goldplay_(goldplay), gus_(gus), snapshot_(snapshot), screen_(screen),
      dos_(dos), arena_(arena) {}

void Playback::play_module(std::string_view file_name) {
    switch (device_.output()) {
    case SoundOutput::None:
        return;
    case SoundOutput::Gus:
        gus_.gus_init(); // a card gone missing goes unnoticed
        if (!gus_.gus_load(file_name)) load_failure(file_name);
        gus_.gus_start();
        return;
    case SoundOutput::GoldPlay:
        snapshot_.restore_player_snapshot();
        goldplay_.goldplay_prepare_device();
        if (!goldplay_.goldplay_load(file_name)) load_failure(file_name);
        goldplay_.volume() = start_volume;
        goldplay_.goldplay_start();
        return;
    }
}

void Playback::load_failure(std::string_view file_name) {
    // The kits only say that the load failed; a second look tells a missing file from a bad one.
    const DosResult opened = dos_.open_file(file_name, Dos::read_only_access);
    if (!opened.ok())
        throw FatalError{in_current_directory("cannot open", file_name, opened.error())};
    dos_.close_file(static_cast<std::uint16_t>(opened.value));
    // Differs from the original: a module the player cannot play is a fatal error.
    throw FatalError{std::string(file_name) + " holds no module that the player can play"};
}

void Playback::stop_music() {
    switch (device_.output()) {
    case SoundOutput::None:
        return;
    case SoundOutput::Gus:
        gus_.gus_stop();
        return;
    case SoundOutput::GoldPlay:
        for (std::uint16_t v = start_volume; v >= last_fade_volume; --v) {
            goldplay_.volume() = v;
            screen_.wait_vertical_retrace();
        }
        goldplay_.goldplay_stop();
        goldplay_.goldplay_release();
        repair_arena();
        return;
    }
}

void Playback::repair_arena() {
    dos_.write_memory(arena_.next_block_segment, 0, arena_.saved_arena_header);
}

} // namespace zq
