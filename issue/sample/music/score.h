#pragma once
// A small notation for writing patterns: chords, melodic lines, rhythm steps for bass, chords and
// drums. Bars are 16 rows, so a pattern holds four.
#include "issue/sample/music/module_file.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace zq {

inline constexpr int rows_per_bar = 16;
inline constexpr int bars_per_pattern = module_rows / rows_per_bar;

enum class ChordQuality { minor, major, diminished, suspended };

struct Chord {
    int root; // pitch class 0-11
    ChordQuality quality;
};

// "Am", "F", "Bdim", "Esus" to a chord; throws std::invalid_argument otherwise.
Chord parse_chord(std::string_view symbol);
// The 0xy arpeggio that spells the chord over its root.
std::uint8_t arpeggio_of(ChordQuality quality);
// The root placed in E-1 … D#2, so chords and bass lines move within one octave.
int low_root(const Chord& chord);

// How a channel plays: its instrument, an optional volume (Cxx on every note when not negative),
// a transposition, and vibrato (4xy) on notes held longer than vibrato_after rows.
struct Voice {
    int instrument = 0;
    int volume = -1;
    int transpose = 0;
    std::uint8_t vibrato = 0;
    int vibrato_after = 4;
};

// A melodic line of "note:rows" tokens ("A2:4 C#3:2 r:2"; "r" is a rest that silences the
// channel), written from `row`. Returns the row after the line; throws when it runs past the
// pattern or a token is malformed.
int write_line(Pattern& pattern, int channel, int row, const Voice& voice, std::string_view line);
// A line that fills the whole pattern; throws when it is shorter.
void write_pattern_line(Pattern& pattern, int channel, const Voice& voice, std::string_view line);

// Bar figures hold at most 16 steps; a longer one throws.
// A bass figure over one bar: 'R' root, 'O' octave, '5' fifth, '3' third, '7' minor seventh,
// '.' hold, '-' silence; spaces are ignored. Steps are rows from the bar's start.
void write_bass(Pattern& pattern, int channel, int bar, const Chord& chord, const Voice& voice,
                std::string_view steps);

// A chord played as an arpeggio over one bar, at the instrument's own volume (the arpeggio takes
// the effect column): 'X' strikes it, '.' holds it (the arpeggio goes on, also from the bar
// before), '-' silences it.
void write_chord(Pattern& pattern, int channel, int bar, const Chord& chord, const Voice& voice,
                 std::string_view steps);

// One drum sound of a kit: the step letter, the instrument, the note it is played at and its
// volume (Cxx).
struct DrumSound {
    char step;
    int instrument;
    int note;
    int volume;
};

// Drum steps from `row`, one row each ('.' is nothing, spaces are ignored).
void write_drums(Pattern& pattern, int channel, int row, std::span<const DrumSound> kit,
                 std::string_view steps);

// The chords of a pattern's four bars.
using Progression = std::array<std::string_view, bars_per_pattern>;

// The same, bar by bar over a progression, or over the pattern's bars for drums. When fewer
// figures than bars are given, the last one repeats.
void write_bass_bars(Pattern& pattern, int channel, const Progression& chords, const Voice& voice,
                     std::initializer_list<std::string_view> figures);
void write_chord_bars(Pattern& pattern, int channel, const Progression& chords, const Voice& voice,
                      std::initializer_list<std::string_view> figures);
void write_drum_bars(Pattern& pattern, int channel, std::span<const DrumSound> kit,
                     std::initializer_list<std::string_view> bars);

// Puts an effect on a row of a channel, keeping any note there. Throws when the row already
// holds a different effect: one of the two would be lost.
void put_effect(Pattern& pattern, int channel, int row, std::uint8_t effect, std::uint8_t param);

} // namespace zq
