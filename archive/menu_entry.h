#pragma once
// One row of the menu table, byte for byte as the reader keeps it: a 31-character title in the
// font's code page, a 0 that ends it for drawing, the constant FEh, the kind, and the row's
// stream as a little-endian archive offset and length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zq {

enum class ItemKind : std::uint8_t { Label = 0, Text = 1, Picture = 2, File = 3 };

inline constexpr std::size_t menu_pages = 5;
inline constexpr std::size_t menu_rows_per_page = 36;
inline constexpr std::size_t menu_entry_count = menu_pages * menu_rows_per_page;
inline constexpr std::size_t menu_title_length = 31;
inline constexpr std::uint8_t menu_title_terminator = 0x00;
inline constexpr std::uint8_t menu_entry_constant = 0xFE;

struct MenuEntry {
    std::array<std::uint8_t, menu_title_length> title;
    std::uint8_t terminator;
    std::uint8_t constant;
    std::uint8_t kind;
    std::array<std::uint8_t, 4> offset_le;
    std::array<std::uint8_t, 4> length_le;

    // Any kind byte other than 1 to 3 behaves like a label.
    constexpr ItemKind item_kind() const {
        return kind >= 1 && kind <= 3 ? static_cast<ItemKind>(kind) : ItemKind::Label;
    }
    constexpr std::uint32_t offset() const { return read_le32(offset_le); }
    constexpr std::uint32_t length() const { return read_le32(length_le); }

    static constexpr std::uint32_t read_le32(const std::array<std::uint8_t, 4>& b) {
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }
    static constexpr std::array<std::uint8_t, 4> le32(std::uint32_t v) {
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    }
};

static_assert(sizeof(MenuEntry) == 42);
static_assert(std::is_trivially_copyable_v<MenuEntry> && std::is_standard_layout_v<MenuEntry>);

constexpr MenuEntry make_menu_entry(const std::array<std::uint8_t, menu_title_length>& title,
                                    std::uint8_t kind, std::uint32_t offset, std::uint32_t length) {
    return {title, menu_title_terminator,   menu_entry_constant,
            kind,  MenuEntry::le32(offset), MenuEntry::le32(length)};
}

// The record of page p (0-4), row r (0-35).
constexpr std::size_t menu_index(std::size_t page, std::size_t row) {
    return page * menu_rows_per_page + row;
}

} // namespace zq
