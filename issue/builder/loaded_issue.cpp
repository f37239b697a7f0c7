#include "issue/builder/loaded_issue.h"

#include "issue/builder/file_io.h"
#include "issue/builder/issue_error.h"

#include <nlohmann/json.hpp>

namespace zq {

namespace {

using nlohmann::json;

template <std::size_t N>
std::array<std::uint8_t, N> from_hex(const json& value, const std::string& what,
                                     const std::string& file) {
    const auto text = value.get<std::string>();
    if (text.size() != 2 * N)
        throw IssueError(file, what + " must hold " + std::to_string(N) + " bytes");
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            throw IssueError(file, what + " is not hexadecimal");
        };
        out[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
    }
    return out;
}

} // namespace

LoadedIssue load_issue_json(const std::filesystem::path& path) {
    const std::string file = path.string();
    const Bytes bytes = read_file_bytes(path);
    LoadedIssue issue;
    try {
        const json root = json::parse(bytes.begin(), bytes.end());
        const auto& rows = root.at("rows");
        if (!rows.is_array() || rows.size() != issue.menu.size())
            throw IssueError(file, "\"rows\" must list 180 rows");
        for (std::size_t i = 0; i < issue.menu.size(); ++i) {
            const auto& row = rows[i];
            if (row.at("page").get<std::size_t>() != i / menu_rows_per_page ||
                row.at("row").get<std::size_t>() != i % menu_rows_per_page)
                throw IssueError(file, "row " + std::to_string(i) + " is out of table order");
            issue.menu[i] = make_menu_entry(
                from_hex<menu_title_length>(row.at("title_hex"), "a title", file),
                row.at("kind").get<std::uint8_t>(), row.at("offset").get<std::uint32_t>(),
                row.at("length").get<std::uint32_t>());
        }
        const auto& blobs = root.at("blobs");
        if (!blobs.is_array() || blobs.size() != issue.blobs.size())
            throw IssueError(file, "\"blobs\" must list 5 blobs");
        for (std::size_t b = 0; b < issue.blobs.size(); ++b) {
            issue.blobs[b] = blobs[b].at("offset").get<std::uint32_t>();
            issue.blob_lengths[b] = blobs[b].at("length").get<std::uint32_t>();
        }
        issue.archive_offset_from_end = root.at("archive_offset_from_end").get<std::int32_t>();
        if (issue.archive_offset_from_end >= 0)
            throw IssueError(file, "\"archive_offset_from_end\" must be negative");
        const auto& palette = root.at("menu_palette");
        if (!palette.is_array() || palette.size() != 256)
            throw IssueError(file, "\"menu_palette\" must list 256 colours");
        for (std::size_t c = 0; c < 256; ++c) {
            for (std::size_t k = 0; k < 3; ++k) {
                const auto v = palette[c].at(k).get<unsigned>();
                if (v > 63) throw IssueError(file, "\"menu_palette\" has a component above 63");
                issue.menu_palette[3 * c + k] = static_cast<std::uint8_t>(v);
            }
        }
        const auto song =
            from_hex<song_line_length>(root.at("song_line").at("hex"), "the song line", file);
        std::copy(song.begin(), song.end(), issue.song_line.begin());
        issue.song_line[song_line_length] = 0;
    } catch (const json::exception& e) {
        throw IssueError(file, std::string("not an issue description: ") + e.what());
    }
    return issue;
}

} // namespace zq
