#pragma once
// Notes as the tracker names them: C-1 is note 0, B-3 note 35; "A2" is A in octave 2.
#include <array>
#include <cstdint>
#include <string_view>

namespace zq {

inline constexpr int lowest_note = 0;
inline constexpr int highest_note = 35;

inline constexpr std::array<std::uint16_t, 36> note_periods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226, // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113, // octave 3
};

// Throws std::invalid_argument for a note outside the three octaves.
std::uint16_t period_of(int note);

// "C", "C#" … "B" (sharps only) to a pitch class 0-11, or -1.
int pitch_class_of(std::string_view name);

// "A2", "C#3" to a note number; throws std::invalid_argument when it is not a note.
int parse_note(std::string_view name);

inline constexpr int note_c2 = 12;
inline constexpr int note_c3 = 24;

} // namespace zq
