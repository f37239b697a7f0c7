#include "music/player_snapshot.h"

#include "archive/file_names.h"
#include "common/fatal_error.h"

namespace zq {

// Kept from the original: the state file stays on disk.
void PlayerSnapshot::save_player_snapshot() {
    const DosResult created = dos_.create_file(player_snapshot_name, Dos::normal_attribute);
    if (!created.ok())
        throw FatalError{
            in_current_directory("cannot create", player_snapshot_name, created.error())};
    const auto handle = static_cast<std::uint16_t>(created.value);
    dos_.write_file(handle, goldplay_.image());
    dos_.close_file(handle);
}

void PlayerSnapshot::restore_player_snapshot() {
    const DosResult opened = dos_.open_file(player_snapshot_name, Dos::read_only_access);
    if (!opened.ok())
        throw FatalError{in_current_directory("cannot open", player_snapshot_name, opened.error())};
    const auto handle = static_cast<std::uint16_t>(opened.value);
    dos_.read_file(handle, goldplay_.image());
    dos_.close_file(handle);
}

} // namespace zq
