/*
 * Turns a packed issue into the text of a C++ source file that defines compiled_issue(). Each
 * table is written as a constexpr constant in an unnamed namespace, and a final IssueData constant
 * gathers them, so the tables have to be written before it. The two list helpers supply the
 * separators and line breaks, and their callers supply the braces.
 */
#include "archive/stream_item.h"
#include "issue/builder/issue_outputs.h"

#include <array>
#include <cstdio>
#include <span>

namespace zq {

namespace {

// A per_line of 0 keeps the list on one line. Otherwise a break comes before each index that is a
// multiple of it, except 0: with 12 per line, items 12 and 24 start new lines. There is no
// trailing comma, and an empty span gives an empty string.
std::string hex_list(std::span<const std::uint8_t> bytes, std::size_t per_line,
                     const std::string& indent) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char item[8];
        std::snprintf(item, sizeof item, "0x%02X", bytes[i]);
        if (per_line && i % per_line == 0 && i)
            out += ",\n" + indent;
        else if (i)
            out += ", ";
        out += item;
    }
    return out;
}

std::string check_list(std::span<const StreamCheck> checks, const std::string& indent) {
    std::string out;
    for (std::size_t i = 0; i < checks.size(); ++i)
        out += (i ? ",\n" + indent : std::string{}) + "{" + std::to_string(checks[i].length) +
               "u, 0x" + crc32_hex(checks[i].crc32) + "u}";
    return out;
}

} // namespace

std::string tables_source(const PackedIssue& issue, const std::string& manifest_name) {
    std::string out;
    out += "// The compiled-in tables of the issue packed from " + manifest_name +
           "; written by zq49 build.\n";
    out += "#include \"archive/issue_data.h\"\n\nnamespace zq {\n\nnamespace {\n\n";
    out += "constexpr MenuTable issue_menu{{\n";
    for (std::size_t i = 0; i < issue.menu.size(); ++i) {
        const MenuEntry& e = issue.menu[i];
        // The readable title goes only into a comment; the compiled title comes from the raw bytes
        // written below it.
        out += "    // " + row_label(i) + " kind " + std::to_string(e.kind) + " \"" +
               issue.titles_utf8[i] + "\"\n";
        // These initialisers are positional, so their order must follow the order of MenuEntry's
        // fields.
        out += "    {{" + hex_list(e.title, 0, "") + "},\n     " +
               hex_list(std::array{e.terminator, e.constant, e.kind}, 0, "") + ",\n     {" +
               hex_list(e.offset_le, 0, "") + "}, {" + hex_list(e.length_le, 0, "") + "}},\n";
    }
    out += "}};\n\n";
    out += "constexpr BlobTable issue_blobs{{";
    for (std::size_t b = 0; b < issue.blobs.size(); ++b)
        out += (b ? ", " : "") + std::to_string(issue.blobs[b]) + "u";
    out += "}};\n\n";
    out += "constexpr Palette issue_menu_palette{{\n    " +
           hex_list(issue.menu_palette, 12, "    ") + "}};\n\n";
    out += "constexpr SongLine issue_song_line{{\n    " + hex_list(issue.song_line, 12, "    ") +
           "}};\n\n";
    out += "// Length and CRC-32 of what each row's stream, then each blob, decodes to.\n";
    out += "constexpr IssueChecks issue_checks{\n    {{" + check_list(issue.checks.rows, "      ") +
           "}},\n    {{" + check_list(issue.checks.blobs, "      ") + "}}};\n\n";
    // Also positional, in the same order as PackedIssue::data(). The archive offset is signed and
    // so gets no `u` suffix.
    out += "constexpr IssueData issue{issue_menu, issue_blobs, " +
           std::to_string(issue.archive_offset_from_end) +
           ", issue_menu_palette, issue_song_line, issue_checks};\n\n";
    // The unnamed namespace closes first, so compiled_issue() can be linked from other sources
    // while the tables stay private to this one.
    out += "} // namespace\n\nconst IssueData& compiled_issue() { return issue; }\n\n"
           "} // namespace zq\n";
    return out;
}

} // namespace zq
