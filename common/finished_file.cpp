/*
 * Handles the end of writing a file under a temporary name: it words a failed write, and either
 * renames the finished file or deletes it and throws.
 */
#include "common/finished_file.h"

#include "common/fatal_error.h"

#include <utility>

namespace zq {

std::optional<std::string> write_failure(std::string_view dos_name, const DosResult& written,
                                         std::size_t wanted) {
    if (!written.ok())
        return "cannot write " + readable_name(dos_name) + ": " + dos_error_text(written.error());
    // DOS reports a full disk as a short count without an error, so this is tested after the
    // error.
    if (written.value < wanted)
        return "cannot write " + readable_name(dos_name) + ": the disk is full";
    return std::nullopt;
}

void discard_temporary(Dos& dos, std::string_view temp_name, std::string reason) {
    // The file goes before the throw, and the deletion's own result isn't looked at, so the
    // original reason is the one reported.
    dos.delete_file(temp_name);
    throw FatalError{std::move(reason)};
}

void name_finished_file(Dos& dos, std::string_view temp_name, std::string_view name) {
    const DosResult replaced = dos.replace_file(temp_name, name);
    if (replaced.ok()) return;
    // Refused over what bears the name (a directory, a read-only file), or no such name at all.
    const std::string_view what =
        replaced.error() == DosError::AccessDenied ? "cannot replace" : "cannot create";
    discard_temporary(dos, temp_name, in_current_directory(what, name, replaced.error()));
}

} // namespace zq
