#include "music/player_snapshot.h"

#include "archive/file_names.h"
#include "common/fatal_error.h"
#include "common/finished_file.h"

namespace zq {

// Kept from the original: the state file stays on disk.
// Differs from the original: it is written whole under a fresh name and then takes its own, so a
// full disk ends the program with its reason and leaves the earlier state file as it was.
void PlayerSnapshot::save_player_snapshot() {
    const UniqueFile created = dos_.create_unique_file(Dos::normal_attribute);
    if (!created.result.ok())
        throw FatalError{
            in_current_directory("cannot create", player_snapshot_name, created.result.error())};
    const auto handle = static_cast<std::uint16_t>(created.result.value);
    const auto image = goldplay_.image();
    const DosResult written = dos_.write_file(handle, image);
    dos_.close_file(handle);
    if (auto failure = write_failure(player_snapshot_name, written, image.size()))
        discard_temporary(dos_, created.name, std::move(*failure));
    name_finished_file(dos_, created.name, player_snapshot_name);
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
