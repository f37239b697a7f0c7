/*
 * Rebuilds an issue's tables from issue.json, refusing values that do not fit them. The archive's
 * offset from the end is read first, because its negation is the archive size that bounds the
 * offsets and lengths after it. Numbers go through whole_number() and byte strings through
 * from_hex(), which name the field at fault. Faults found here and exceptions of the JSON library
 * both leave load_issue_json() as an IssueError.
 */
#include "issue/builder/loaded_issue.h"

#include "issue/builder/file_io.h"
#include "issue/builder/issue_error.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace zq {

namespace {

using nlohmann::json;

class Reading {
  public:
    explicit Reading(std::string file) : file_(std::move(file)) {}

    // IssueError is no json::exception, so a refusal raised inside load_issue_json()'s try block
    // passes its handler unchanged.
    [[noreturn]] void refuse(const std::string& reason) const { throw IssueError(file_, reason); }

    // The whole number in `value`, within low to high: anything else is refused with the
    // field's name, never wrapped or truncated.
    std::int64_t whole_number(const json& value, const std::string& field, std::int64_t low,
                              std::int64_t high) const {
        if (!value.is_number_integer())
            refuse(field + ": " + value.dump() + " is not a whole number");
        std::int64_t number = 0;
        bool in_range = false;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type. A value of 2^63 or more would otherwise turn negative on
        // conversion.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            // A negative bound must not be cast to unsigned, where it becomes huge. With high =
            // -1, as for the archive's offset, an unsigned value is refused at once; with low at
            // or below 0 the lower test is met already.
            in_range = high >= 0 && u <= static_cast<std::uint64_t>(high) &&
                       (low <= 0 || u >= static_cast<std::uint64_t>(low));
            number = in_range ? static_cast<std::int64_t>(u) : 0;
        } else {
            number = value.get<std::int64_t>();
            in_range = number >= low && number <= high;
        }
        if (!in_range)
            refuse(field + ": " + value.dump() + " is out of range (" + std::to_string(low) +
                   " to " + std::to_string(high) + ")");
        return number;
    }
    // The cast keeps the value as long as the caller's bounds lie within 0 to 4,294,967,295.
    std::uint32_t u32(const json& value, const std::string& field, std::int64_t low = 0,
                      std::int64_t high = std::numeric_limits<std::uint32_t>::max()) const {
        return static_cast<std::uint32_t>(whole_number(value, field, low, high));
    }

    template <std::size_t N>
    std::array<std::uint8_t, N> from_hex(const json& value, const std::string& field) const {
        const auto text = value.get<std::string>();
        // Checked before the loop, which indexes 2 * N characters.
        if (text.size() != 2 * N) refuse(field + " must hold " + std::to_string(N) + " bytes");
        std::array<std::uint8_t, N> out{};
        for (std::size_t i = 0; i < N; ++i) {
            const auto digit = [&](char c) -> int {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                refuse(field + " is not hexadecimal");
            };
            // High digit first: "4d" gives 4 << 4 | 13 = 77.
            out[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
        }
        return out;
    }

    // A stream's decoded length and its CRC-32, written as eight hexadecimal digits.
    StreamCheck check(const json& item, const std::string& field) const {
        // The digits run from the most significant byte down: "0000012c" gives 1 << 8 | 2Ch = 300.
        const auto crc = from_hex<4>(item.at("crc32"), field + ".crc32");
        return {u32(item.at("decoded_length"), field + ".decoded_length"),
                std::uint32_t{crc[0]} << 24 | std::uint32_t{crc[1]} << 16 |
                    std::uint32_t{crc[2]} << 8 | crc[3]};
    }

  private:
    std::string file_;
};

std::string row_field(std::size_t i, const char* name) {
    return "rows[" + std::to_string(i) + "]." + name;
}

} // namespace

LoadedIssue load_issue_json(const std::filesystem::path& path) {
    const Reading in(path.string());
    const Bytes bytes = read_file_bytes(path);
    LoadedIssue issue;
    try {
        const json root = json::parse(bytes.begin(), bytes.end());
        // The lower limit is one above the smallest int32, so the negated value fits an int32 too;
        // the upper limit of -1 rules out an empty archive.
        issue.archive_offset_from_end = static_cast<std::int32_t>(
            in.whole_number(root.at("archive_offset_from_end"), "archive_offset_from_end",
                            -std::int64_t{std::numeric_limits<std::int32_t>::max()}, -1));
        // Every offset and length lies inside the archive.
        const std::int64_t archive_size = -std::int64_t{issue.archive_offset_from_end};

        const auto& rows = root.at("rows");
        if (!rows.is_array() || rows.size() != issue.menu.size())
            in.refuse("\"rows\" must list 180 rows");
        for (std::size_t i = 0; i < issue.menu.size(); ++i) {
            const auto& row = rows[i];
            // Rows are stored by position, so the written page and row must agree with it: with 36
            // rows to a page, entry 37 must say page 1, row 1.
            if (in.whole_number(row.at("page"), row_field(i, "page"), 0, menu_pages - 1) !=
                    std::int64_t(i / menu_rows_per_page) ||
                in.whole_number(row.at("row"), row_field(i, "row"), 0, menu_rows_per_page - 1) !=
                    std::int64_t(i % menu_rows_per_page))
                in.refuse("row " + std::to_string(i) + " is out of table order");
            const std::uint32_t offset =
                in.u32(row.at("offset"), row_field(i, "offset"), 0, archive_size);
            // The room left after the offset bounds the length: in an archive of 1,000 bytes,
            // offset 900 allows at most 100. An offset equal to the size leaves only length 0.
            const std::uint32_t length =
                in.u32(row.at("length"), row_field(i, "length"), 0, archive_size - offset);
            issue.menu[i] = make_menu_entry(
                in.from_hex<menu_title_length>(row.at("title_hex"), row_field(i, "title_hex")),
                static_cast<std::uint8_t>(
                    in.whole_number(row.at("kind"), row_field(i, "kind"), 0, 255)),
                offset, length);
            issue.checks.rows[i] = in.check(row, "rows[" + std::to_string(i) + "]");
        }
        const auto& blobs = root.at("blobs");
        if (!blobs.is_array() || blobs.size() != issue.blobs.size())
            in.refuse("\"blobs\" must list 5 blobs");
        for (std::size_t b = 0; b < issue.blobs.size(); ++b) {
            const std::string field = "blobs[" + std::to_string(b) + "]";
            // Unlike a row, a blob must start before the archive's end.
            issue.blobs[b] = in.u32(blobs[b].at("offset"), field + ".offset", 0, archive_size - 1);
            issue.blob_lengths[b] =
                in.u32(blobs[b].at("length"), field + ".length", 0, archive_size - issue.blobs[b]);
            issue.checks.blobs[b] = in.check(blobs[b], field);
        }
        const auto& palette = root.at("menu_palette");
        if (!palette.is_array() || palette.size() != 256)
            in.refuse("\"menu_palette\" must list 256 colours");
        // at(k) throws a JSON exception on a colour with fewer than three components, which the
        // handler below turns into an IssueError.
        for (std::size_t c = 0; c < 256; ++c)
            for (std::size_t k = 0; k < 3; ++k)
                issue.menu_palette[3 * c + k] = static_cast<std::uint8_t>(in.whole_number(
                    palette[c].at(k),
                    "menu_palette[" + std::to_string(c) + "][" + std::to_string(k) + "]", 0, 63));
        const auto song =
            in.from_hex<song_line_length>(root.at("song_line").at("hex"), "the song line");
        std::copy(song.begin(), song.end(), issue.song_line.begin());
        issue.song_line[song_line_length] = 0;
    } catch (const json::exception& e) {
        // Covers malformed JSON, a key that at() does not find and a value of the wrong type for
        // get().
        in.refuse(std::string("not an issue description: ") + e.what());
    }
    return issue;
}

} // namespace zq
