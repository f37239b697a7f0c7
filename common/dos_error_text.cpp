/*
 * Turns a DOS error code into words by searching a small table, and falls back to the code's
 * number so that the caller gets a non-empty text for any code.
 */
#include "common/dos_error_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace zq {

namespace {

// The count must match the entries: a smaller one doesn't compile, and a larger one adds blank
// entries that would match code 0 with an empty text.
constexpr std::array<std::pair<DosError, std::string_view>, 11> error_texts = {{
    {DosError::InvalidFunction, "Invalid function"},
    {DosError::FileNotFound, "No such file or directory"},
    {DosError::PathNotFound, "Invalid file name or path"},
    {DosError::TooManyOpenFiles, "Too many open files"},
    {DosError::AccessDenied, "Access denied"},
    {DosError::InvalidHandle, "Invalid handle"},
    {DosError::ArenaTrashed, "Memory control blocks destroyed"},
    {DosError::InsufficientMemory, "Not enough memory"},
    {DosError::InvalidBlock, "Invalid memory block"},
    {DosError::InvalidAccessCode, "Invalid access code"},
    {DosError::SeekError, "Seek error"},
}};

} // namespace

std::string dos_error_text(DosError error) {
    const auto found = std::find_if(error_texts.begin(), error_texts.end(),
                                    [error](const auto& entry) { return entry.first == error; });
    if (found != error_texts.end()) return std::string(found->second);
    // The number is written in decimal.
    return "DOS error " + std::to_string(static_cast<unsigned>(error));
}

} // namespace zq
