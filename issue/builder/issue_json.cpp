/*
 * Turns a packed issue into the JSON text that load_issue_json() reads back. Rows and blobs
 * combine their place in the archive with the length and CRC-32 of their decoded content, taken
 * from the issue's checks. Row titles and the song line appear both as readable text and as hex;
 * the loader takes the hex.
 */
#include "issue/builder/font_text.h"
#include "issue/builder/issue_outputs.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace zq {

namespace {

std::string hex_string(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const auto b : bytes) {
        char pair[4];
        // Two digits even for small values (0Ah gives "0a"), as from_hex() counts on 2 characters
        // a byte; the array also has room for the closing 0.
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

std::string trim_right(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

std::string issue_json(const PackedIssue& issue, const std::string& song_title,
                       const std::string& song_credit) {
    using nlohmann::json;
    json rows = json::array();
    for (std::size_t i = 0; i < issue.menu.size(); ++i) {
        const MenuEntry& e = issue.menu[i];
        // The running index splits into page and row: with 36 rows to a page, entry 40 is page 1,
        // row 4.
        rows.push_back({{"page", i / menu_rows_per_page},
                        {"row", i % menu_rows_per_page},
                        {"kind", e.kind},
                        {"title", trim_right(issue.titles_utf8[i])},
                        {"title_hex", hex_string(e.title)},
                        {"offset", e.offset()},
                        {"length", e.length()},
                        {"decoded_length", issue.checks.rows[i].length},
                        {"crc32", crc32_hex(issue.checks.rows[i].crc32)}});
    }
    json blobs = json::array();
    for (std::size_t b = 0; b < issue.blobs.size(); ++b)
        blobs.push_back({{"name", blob_names[b]},
                         {"offset", issue.blobs[b]},
                         {"length", issue.blob_lengths[b]},
                         {"decoded_length", issue.checks.blobs[b].length},
                         {"crc32", crc32_hex(issue.checks.blobs[b].crc32)},
                         {"compressed", b != background_blob}});
    json palette = json::array();
    for (std::size_t c = 0; c < 256; ++c)
        palette.push_back({issue.menu_palette[3 * c], issue.menu_palette[3 * c + 1],
                           issue.menu_palette[3 * c + 2]});
    // Leaves out the closing 0 that follows the text; the loader puts it back.
    const std::span<const std::uint8_t> song(issue.song_line.data(), song_line_length);
    // The archive's offset from the end is negative, so its negation is the size. Widening to 64
    // bits first keeps the negation from overflowing.
    const json root = {
        {"archive_size", -std::int64_t{issue.archive_offset_from_end}},
        {"archive_offset_from_end", issue.archive_offset_from_end},
        {"rows", rows},
        {"blobs", blobs},
        {"menu_palette", palette},
        {"song", {{"title", song_title}, {"credit", song_credit}}},
        {"song_line", {{"text", font_bytes_to_utf8(song)}, {"hex", hex_string(song)}}},
    };
    return root.dump(1) + "\n";
}

} // namespace zq
