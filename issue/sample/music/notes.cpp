/*
 * Converts note names to numbers and numbers to Amiga periods, throwing on anything outside the
 * three octaves so that the table is not read out of bounds.
 */
#include "issue/sample/music/notes.h"

#include <stdexcept>
#include <string>

namespace zq {

std::uint16_t period_of(int note) {
    if (note < lowest_note || note > highest_note)
        throw std::invalid_argument("note " + std::to_string(note) + " is outside C-1 to B-3");
    return note_periods[static_cast<std::size_t>(note)];
}

int pitch_class_of(std::string_view name) {
    constexpr std::array<std::string_view, 12> names = {"C",  "C#", "D",  "D#", "E",  "F",
                                                        "F#", "G",  "G#", "A",  "A#", "B"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int parse_note(std::string_view name) {
    const auto fail = [&]() -> int {
        throw std::invalid_argument("\"" + std::string(name) + "\" is not a note");
    };
    // Must come before back(), which is undefined on an empty view.
    if (name.size() < 2) return fail();
    const char octave = name.back();
    const int pitch_class = pitch_class_of(name.substr(0, name.size() - 1));
    if (pitch_class < 0 || octave < '1' || octave > '3') return fail();
    // For "A2" the pitch class is 9, giving 12 + 9 = 21, whose period is 254.
    return (octave - '1') * 12 + pitch_class;
}

} // namespace zq
