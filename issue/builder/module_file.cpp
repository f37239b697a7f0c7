/*
 * Checks that a module has the signature, a song length in range and enough bytes for its
 * patterns, throwing IssueError otherwise.
 */
#include "issue/builder/module_file.h"

#include "issue/builder/issue_error.h"

#include <algorithm>
#include <string_view>

namespace zq {

void check_module(std::span<const std::uint8_t> file, const std::string& where) {
    const auto fail = [&](const std::string& reason) { throw IssueError(where, reason); };
    // The size test ends the condition before the signature is read, and keeps the later reads at
    // 950 to 1079 inside the file.
    if (file.size() < module_patterns_at ||
        std::string_view(reinterpret_cast<const char*>(file.data()) + module_signature_at, 4) !=
            "M.K.")
        fail("not a 4-channel ProTracker module (no \"M.K.\" at byte 1080)");
    const unsigned song_length = file[950];
    if (song_length < 1 || song_length > 128)
        fail("module song length " + std::to_string(song_length) + ", 1 to 128 needed");
    const auto orders = file.subspan(952, 128);
    // Takes all 128 orders, not just the song's length: a highest entry of 5 means 6 patterns, so
    // 1084 + 6 * 1024 = 7228 bytes.
    const unsigned patterns = *std::max_element(orders.begin(), orders.end()) + 1u;
    const std::size_t needed = module_patterns_at + patterns * module_pattern_size;
    if (file.size() < needed)
        fail("module is " + std::to_string(file.size()) + " bytes, its " +
             std::to_string(patterns) + " patterns need " + std::to_string(needed));
}

} // namespace zq
