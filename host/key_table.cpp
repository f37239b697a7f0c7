/*
 * Turns make codes and modifiers into BIOS characters, and script text into key strokes. Both
 * lookups share one table of character keys, searched by make code for a press and by character
 * for a script. Keys that a script calls by name come from a second table, which also holds keys
 * without a character, such as F1 and the arrows.
 */
#include "host/key_table.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zq::host {

namespace {

struct KeyInfo {
    std::uint8_t scan;
    char plain;   // without shift, 0 for none
    char shifted; // with shift
};

// US layout, set 1. Control characters stand for Esc, Backspace, Tab and Enter.
constexpr std::array<KeyInfo, 52> keys{{
    {0x01, '\x1b', '\x1b'}, {0x02, '1', '!'},       {0x03, '2', '@'},   {0x04, '3', '#'},
    {0x05, '4', '$'},       {0x06, '5', '%'},       {0x07, '6', '^'},   {0x08, '7', '&'},
    {0x09, '8', '*'},       {0x0A, '9', '('},       {0x0B, '0', ')'},   {0x0C, '-', '_'},
    {0x0D, '=', '+'},       {0x0E, '\x08', '\x08'}, {0x0F, '\t', '\0'}, {0x10, 'q', 'Q'},
    {0x11, 'w', 'W'},       {0x12, 'e', 'E'},       {0x13, 'r', 'R'},   {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},       {0x16, 'u', 'U'},       {0x17, 'i', 'I'},   {0x18, 'o', 'O'},
    {0x19, 'p', 'P'},       {0x1A, '[', '{'},       {0x1B, ']', '}'},   {0x1C, '\r', '\r'},
    {0x1E, 'a', 'A'},       {0x1F, 's', 'S'},       {0x20, 'd', 'D'},   {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},       {0x23, 'h', 'H'},       {0x24, 'j', 'J'},   {0x25, 'k', 'K'},
    {0x26, 'l', 'L'},       {0x27, ';', ':'},       {0x28, '\'', '"'},  {0x29, '`', '~'},
    {0x2B, '\\', '|'},      {0x2C, 'z', 'Z'},       {0x2D, 'x', 'X'},   {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},       {0x30, 'b', 'B'},       {0x31, 'n', 'N'},   {0x32, 'm', 'M'},
    {0x33, ',', '<'},       {0x34, '.', '>'},       {0x35, '/', '?'},   {0x39, ' ', ' '},
}};

struct NamedKey {
    std::string_view name;
    KeyStroke stroke;
};

// Names are stored in lower case because the script's text is lowered before the comparison; one
// longer than 16 characters could not be matched.
constexpr std::array<NamedKey, 32> named_keys{{
    {"esc", {0x01, 0x1B}},   {"escape", {0x01, 0x1B}},    {"enter", {0x1C, 0x0D}},
    {"space", {0x39, 0x20}}, {"backspace", {0x0E, 0x08}}, {"tab", {0x0F, 0x09}},
    {"hash", {0x04, '#'}},   {"f1", {0x3B, 0}},           {"f2", {0x3C, 0}},
    {"f3", {0x3D, 0}},       {"f4", {0x3E, 0}},           {"f5", {0x3F, 0}},
    {"f6", {0x40, 0}},       {"f7", {0x41, 0}},           {"f8", {0x42, 0}},
    {"f9", {0x43, 0}},       {"f10", {0x44, 0}},          {"f11", {0x57, 0}},
    {"f12", {0x58, 0}},      {"up", {0x48, 0}},           {"down", {0x50, 0}},
    {"left", {0x4B, 0}},     {"right", {0x4D, 0}},        {"home", {0x47, 0}},
    {"end", {0x4F, 0}},      {"pgup", {0x49, 0}},         {"pgdn", {0x51, 0}},
    {"ins", {0x52, 0}},      {"del", {0x53, 0}},          {"shift", {0x2A, 0}},
    {"ctrl", {0x1D, 0}},     {"alt", {0x38, 0}},
}};

// Null for a code outside the character table, such as 0x3B (F1); bios_character then reports 0.
const KeyInfo* find_scan(std::uint8_t scan) {
    const auto it =
        std::find_if(keys.begin(), keys.end(), [scan](const KeyInfo& k) { return k.scan == scan; });
    return it == keys.end() ? nullptr : &*it;
}

bool is_letter(char c) {
    return c >= 'a' && c <= 'z';
}

// The result points into the caller's buffer, which must outlive it. Text longer than the buffer
// gives an empty view, which equals none of the names.
std::string_view lowered(std::string_view text, std::array<char, 16>& buffer) {
    if (text.size() > buffer.size()) return {};
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return {buffer.data(), text.size()};
}

} // namespace

std::uint8_t bios_character(std::uint8_t scan, KeyModifiers modifiers) {
    const KeyInfo* key = find_scan(scan);
    if (!key || modifiers.alt) return 0;
    if (modifiers.ctrl) {
        // Ctrl with a letter gives its place in the alphabet: for C, 'c' - 'a' + 1 = 3. Shift and
        // Caps Lock make no difference here.
        if (is_letter(key->plain)) return static_cast<std::uint8_t>(key->plain - 'a' + 1);
        if (scan == 0x1C) return 0x0A;
        if (scan == 0x0E) return 0x7F;
        if (scan == 0x01) return 0x1B;
        return 0;
    }
    bool shift = modifiers.shift;
    // Caps Lock inverts Shift for letters only: with both on, the A key gives 'a', while Caps Lock
    // alone leaves the 1 key at '1'.
    if (modifiers.caps_lock && is_letter(key->plain)) shift = !shift;
    return static_cast<std::uint8_t>(shift ? key->shifted : key->plain);
}

std::optional<KeyStroke> key_from_script(std::string_view text) {
    // A single space fails this test and matches no name either, so a script has to write "space".
    if (text.size() == 1 && text[0] > ' ' && text[0] < 0x7F) {
        for (const auto& key : keys) {
            // The character itself picks the case: "A" gives scan 0x1E with 'A', without a
            // separate Shift stroke.
            if (key.plain == text[0] || key.shifted == text[0])
                return KeyStroke{key.scan, static_cast<std::uint8_t>(text[0])};
        }
        return std::nullopt;
    }
    std::array<char, 16> buffer{};
    const std::string_view name = lowered(text, buffer);
    for (const auto& named : named_keys)
        if (named.name == name) return named.stroke;
    return std::nullopt;
}

} // namespace zq::host
