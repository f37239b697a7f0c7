/*
 * Pairs a stream's offset with its expected check from the issue's tables, and words the names
 * that failure reasons use. A null entry marks a blob, and that decides whether index is read as a
 * blob's number or as a menu position.
 */
#include "archive/stream_item.h"

#include "data/codepage.h"

#include <array>

namespace zq {

namespace {

constexpr std::array<std::string_view, 4> kind_names{"label", "text", "picture", "file"};
constexpr std::array<std::string_view, 5> blob_roles{"the title picture", "the intro module",
                                                     "the main module", "the intro picture",
                                                     "the background"};

std::string two_digits(std::size_t n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// Trailing spaces are cut while the title is still one byte per character, since a converted
// character may take several bytes. A title of spaces alone gives an empty text.
std::string readable_title(const MenuEntry& entry) {
    std::size_t end = entry.title.size();
    while (end > 0 && entry.title[end - 1] == ' ') --end;
    std::string text;
    for (std::size_t i = 0; i < end; ++i) text += byte_to_utf8(entry.title[i], CodePage::Font);
    return text;
}

} // namespace

// Pages count from 1 and rows from 0: index 43 is page 43 / 36 + 1 = 2 and row 43 % 36 = 7, so
// "p2-r07".
std::string row_label(std::size_t index) {
    return "p" + std::to_string(index / menu_rows_per_page + 1) + "-r" +
           two_digits(index % menu_rows_per_page);
}

// The kind is used as an index unchecked; item_kind() keeps it within 0 to 3 by turning unknown
// bytes into Label.
std::string_view kind_name(ItemKind kind) {
    return kind_names[static_cast<std::size_t>(kind)];
}

std::string StreamItem::name() const {
    if (entry == nullptr)
        return index < blob_roles.size() ? std::string(blob_roles[index])
                                         : "blob " + std::to_string(index);
    return "the " + std::string(kind_name(entry->item_kind())) + " " + row_label(index) + " \"" +
           readable_title(*entry) + "\"";
}

// The item keeps a pointer to the menu record, so the menu table must outlive it.
StreamItem row_stream(const IssueData& issue, std::size_t index) {
    const MenuEntry& entry = issue.menu[index];
    return {entry.offset(), issue.checks.rows[index], &entry, index};
}

StreamItem blob_stream(const IssueData& issue, BlobIndex blob) {
    return {issue.blobs[blob], issue.checks.blobs[blob], nullptr, blob};
}

std::string damaged(const StreamItem& item, std::string_view what) {
    return item.name() + " is damaged: " + std::string(what);
}

} // namespace zq
