#pragma once
// A file written under a fresh name of its own and named only when complete: the reason of a
// write that did not go through whole, and the step that gives the finished file its name.
#include "platform/dos.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Why writing `wanted` bytes of the file that is to be `dos_name` did not go through whole
// ("cannot write NAME: the disk is full"); nothing when it did.
std::optional<std::string> write_failure(std::string_view dos_name, const DosResult& written,
                                         std::size_t wanted);

// Removes the closed temporary file and throws FatalError with `reason`.
[[noreturn]] void discard_temporary(Dos& dos, std::string_view temp_name, std::string reason);

// The closed, complete temporary file takes the name `name` in one step, replacing a file of
// that name. When it cannot, it is removed and FatalError says why; the earlier file stays.
void name_finished_file(Dos& dos, std::string_view temp_name, std::string_view name);

} // namespace zq
