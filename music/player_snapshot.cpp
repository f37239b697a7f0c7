#include "music/player_snapshot.h"

#include "archive/file_names.h"
#include "music/music_failure.h"

namespace zq {

namespace {
constexpr std::uint8_t normal_attributes = 0x00;
constexpr std::uint8_t read_only = 0x00;
} // namespace

void PlayerSnapshot::save_player_snapshot() {
    const DosResult created = dos_.create_file(player_snapshot_name, normal_attributes);
    if (!created.ok()) music_file_failure("cannot create", player_snapshot_name, created.error());
    const auto handle = static_cast<std::uint16_t>(created.value);
    dos_.write_file(handle, goldplay_.image());
    dos_.close_file(handle);
}

void PlayerSnapshot::restore_player_snapshot() {
    const DosResult opened = dos_.open_file(player_snapshot_name, read_only);
    if (!opened.ok()) music_file_failure("cannot open", player_snapshot_name, opened.error());
    const auto handle = static_cast<std::uint16_t>(opened.value);
    dos_.read_file(handle, goldplay_.image());
    dos_.close_file(handle);
}

} // namespace zq
