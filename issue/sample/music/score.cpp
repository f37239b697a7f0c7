/*
 * Turns compact text for melodies, bass, chords and drums into pattern cells. The functions for
 * whole patterns pick a figure for each bar and pass it to the single-bar writers, which walk its
 * letters one row at a time. Notes go in through strike and effects through put_effect, and both
 * reach the grid through cell_at, which checks the bounds. A cell has room for one effect, so a
 * clash between volume, vibrato and arpeggio throws instead of losing one of them. Errors can
 * leave a pattern partly written.
 */
#include "issue/sample/music/score.h"

#include "issue/sample/music/notes.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace zq {
namespace {

constexpr std::uint8_t effect_arpeggio = 0x0;
constexpr std::uint8_t effect_vibrato = 0x4;
constexpr std::uint8_t effect_volume = 0xC;

// The arpeggio holds two semitone offsets above the root, one per hex digit: 0x47 is a major third
// and a fifth. third serves the bass step '3'; for a suspended chord it is 5, the fourth that
// stands in for the third.
struct QualityFacts {
    ChordQuality quality;
    std::string_view suffix;
    std::uint8_t arpeggio;
    int third;
};

constexpr QualityFacts qualities[] = {
    {ChordQuality::major, "", 0x47, 4},
    {ChordQuality::minor, "m", 0x37, 3},
    {ChordQuality::diminished, "dim", 0x36, 3},
    {ChordQuality::suspended, "sus", 0x57, 5},
};

const QualityFacts& facts_of(ChordQuality quality) {
    for (const QualityFacts& facts : qualities)
        if (facts.quality == quality) return facts;
    throw std::invalid_argument("unknown chord quality");
}

// Callers pass channel before row, but the pattern is indexed by row first.
Cell& cell_at(Pattern& pattern, int channel, int row) {
    if (channel < 0 || channel >= module_channels || row < 0 || row >= module_rows)
        throw std::invalid_argument("row " + std::to_string(row) + " of channel " +
                                    std::to_string(channel) + " is outside the pattern");
    return pattern[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
}

// Leaves the effect alone, so a note can be struck before or after its effect is put.
void strike(Pattern& pattern, int channel, int row, int instrument, int note) {
    Cell& cell = cell_at(pattern, channel, row);
    cell.instrument = static_cast<std::uint8_t>(instrument);
    cell.period = period_of(note);
}

// Sets the volume to 0 without ending the sample. The next strike is heard again because naming an
// instrument restores that instrument's volume.
void silence(Pattern& pattern, int channel, int row) {
    put_effect(pattern, channel, row, effect_volume, 0);
}

int bar_row(int bar) {
    if (bar < 0 || bar >= bars_per_pattern)
        throw std::invalid_argument("bar " + std::to_string(bar) + " is outside the pattern");
    return bar * rows_per_bar;
}

// Calls step(row, letter) for each non-space letter, one row each from `row`; at most `limit`.
template <typename Step>
void for_each_step(int row, std::string_view steps, int limit, Step step) {
    // Spaces only group the letters for reading and take no row. A string shorter than the limit
    // leaves the remaining rows untouched.
    for (const char letter : steps) {
        if (letter == ' ') continue;
        // Tested before the step runs, so with a limit of 16 the 17th letter throws after 16 rows
        // have been handled.
        if (limit-- == 0)
            throw std::invalid_argument("\"" + std::string(steps) + "\" has too many steps");
        step(row++, letter);
    }
}

std::string_view figure_for_bar(std::initializer_list<std::string_view> figures, int bar) {
    if (figures.size() == 0) throw std::invalid_argument("no figures given");
    // The last figure repeats for the remaining bars: given {a, b}, the four bars get a, b, b, b.
    const std::size_t index = std::min(static_cast<std::size_t>(bar), figures.size() - 1);
    return figures.begin()[index];
}

// The drum writer's own limit is the end of the pattern, so without this check an overlong bar
// would spill into the next one.
std::string_view require_bar(std::string_view steps) {
    if (std::count_if(steps.begin(), steps.end(), [](char c) { return c != ' '; }) > rows_per_bar)
        throw std::invalid_argument("\"" + std::string(steps) + "\" is longer than a bar");
    return steps;
}

int bass_interval(char step, const Chord& chord) {
    switch (step) {
    case 'R':
        return 0;
    case 'O':
        return 12;
    case '5':
        return 7;
    case '3':
        return facts_of(chord.quality).third;
    case '7':
        return 10;
    default:
        throw std::invalid_argument(std::string("unknown bass step '") + step + "'");
    }
}

} // namespace

Chord parse_chord(std::string_view symbol) {
    // A '#' in second place belongs to the root, so "F#m" splits into "F#" and "m". An empty
    // symbol yields an unknown root and is rejected before the suffix is cut, where substr would
    // throw a different exception.
    const std::size_t root_size = symbol.size() > 1 && symbol[1] == '#' ? 2 : 1;
    const int root = pitch_class_of(symbol.substr(0, root_size));
    if (root >= 0)
        for (const QualityFacts& facts : qualities)
            if (symbol.substr(root_size) == facts.suffix) return Chord{root, facts.quality};
    throw std::invalid_argument("\"" + std::string(symbol) + "\" is not a chord");
}

std::uint8_t arpeggio_of(ChordQuality quality) {
    return facts_of(quality).arpeggio;
}

int low_root(const Chord& chord) {
    // Keeps roots between notes 4 and 15: E to B stay in octave 1, while C to D# move up to octave
    // 2. C becomes 12 and A stays 9.
    return chord.root >= 4 ? chord.root : chord.root + 12;
}

void put_effect(Pattern& pattern, int channel, int row, std::uint8_t effect, std::uint8_t param) {
    Cell& cell = cell_at(pattern, channel, row);
    // Effect 0 with parameter 0 means no effect, so such a cell is free. Putting the same effect
    // twice is accepted.
    const bool empty = cell.effect == 0 && cell.param == 0;
    if (!empty && (cell.effect != effect || cell.param != param))
        throw std::invalid_argument("row " + std::to_string(row) + " of channel " +
                                    std::to_string(channel) + " already holds an effect");
    cell.effect = effect;
    cell.param = param;
}

int write_line(Pattern& pattern, int channel, int row, const Voice& voice, std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view token = line.substr(at, end - at);
        at = end;
        const std::size_t colon = token.find(':');
        int rows = 0;
        const std::string_view count = colon == token.npos ? "" : token.substr(colon + 1);
        const auto parsed = std::from_chars(count.data(), count.data() + count.size(), rows);
        // The number must fill everything after the colon: "A2", "A2:", "A2:4x" and "A2:0" all
        // throw.
        if (count.empty() || parsed.ec != std::errc{} ||
            parsed.ptr != count.data() + count.size() || rows < 1)
            throw std::invalid_argument("\"" + std::string(token) + "\" is not note:rows");
        const std::string_view name = token.substr(0, colon);
        if (row + rows > module_rows)
            throw std::invalid_argument("the line runs past the pattern at \"" +
                                        std::string(token) + "\"");
        if (name == "r") {
            // Only the first row is written; the silence lasts until the next note is struck.
            silence(pattern, channel, row);
        } else if (name != "_") { // "_" holds what sounds
            strike(pattern, channel, row, voice.instrument, parse_note(name) + voice.transpose);
            if (voice.volume >= 0)
                put_effect(pattern, channel, row, effect_volume,
                           static_cast<std::uint8_t>(voice.volume));
            // Vibrato must be repeated on every row where it should sound. If the voice also sets
            // a volume, vibrato_after has to be at least 1, or both effects would claim the note's
            // first row.
            if (voice.vibrato != 0)
                for (int held = voice.vibrato_after; held < rows; ++held)
                    put_effect(pattern, channel, row + held, effect_vibrato, voice.vibrato);
        }
        row += rows;
    }
    return row;
}

void write_pattern_line(Pattern& pattern, int channel, const Voice& voice, std::string_view line) {
    // A complete line must end exactly on the last row, which catches a miscounted length that
    // would otherwise shift the melody against the bars.
    if (write_line(pattern, channel, 0, voice, line) != module_rows)
        throw std::invalid_argument("the line ends before the pattern does");
}

void write_bass(Pattern& pattern, int channel, int bar, const Chord& chord, const Voice& voice,
                std::string_view steps) {
    // For Am the root is note 9, so step 'O' plays 21, an octave higher. A transpose that pushes a
    // step outside the three octaves makes period_of throw.
    const int root = low_root(chord) + voice.transpose;
    for_each_step(bar_row(bar), steps, rows_per_bar, [&](int row, char step) {
        if (step == '.') return;
        if (step == '-') return silence(pattern, channel, row);
        strike(pattern, channel, row, voice.instrument, root + bass_interval(step, chord));
        if (voice.volume >= 0)
            put_effect(pattern, channel, row, effect_volume,
                       static_cast<std::uint8_t>(voice.volume));
    });
}

void write_chord(Pattern& pattern, int channel, int bar, const Chord& chord, const Voice& voice,
                 std::string_view steps) {
    const int root = low_root(chord) + voice.transpose;
    const std::uint8_t arpeggio = arpeggio_of(chord.quality);
    // Starts true so that a bar opening with '.' carries on the arpeggio of a chord struck in an
    // earlier bar.
    bool sounding = true;
    for_each_step(bar_row(bar), steps, rows_per_bar, [&](int row, char step) {
        switch (step) {
        case 'X':
            strike(pattern, channel, row, voice.instrument, root);
            sounding = true;
            break;
        case '.':
            break;
        case '-':
            silence(pattern, channel, row);
            sounding = false;
            // Returns early because the volume effect has taken this row; adding the arpeggio
            // would throw.
            return;
        default:
            throw std::invalid_argument(std::string("unknown chord step '") + step + "'");
        }
        // An arpeggio acts only on the row that holds it, so held rows need it too. With the
        // effect slot taken, voice.volume is not applied to chords.
        if (sounding) put_effect(pattern, channel, row, effect_arpeggio, arpeggio);
    });
}

void write_drums(Pattern& pattern, int channel, int row, std::span<const DrumSound> kit,
                 std::string_view steps) {
    // The limit counts rows left in the pattern, so a figure starting at row 48 may have up to 16
    // steps.
    for_each_step(row, steps, module_rows - row, [&](int at, char step) {
        if (step == '.') return;
        for (const DrumSound& sound : kit)
            if (sound.step == step) {
                // The first kit entry with this letter wins, and its volume is written on the same
                // row as the strike.
                strike(pattern, channel, at, sound.instrument, sound.note);
                put_effect(pattern, channel, at, effect_volume,
                           static_cast<std::uint8_t>(sound.volume));
                return;
            }
        throw std::invalid_argument(std::string("unknown drum step '") + step + "'");
    });
}

void write_bass_bars(Pattern& pattern, int channel, const Progression& chords, const Voice& voice,
                     std::initializer_list<std::string_view> figures) {
    for (int bar = 0; bar < bars_per_pattern; ++bar)
        write_bass(pattern, channel, bar, parse_chord(chords[static_cast<std::size_t>(bar)]), voice,
                   figure_for_bar(figures, bar));
}

void write_chord_bars(Pattern& pattern, int channel, const Progression& chords, const Voice& voice,
                      std::initializer_list<std::string_view> figures) {
    for (int bar = 0; bar < bars_per_pattern; ++bar)
        write_chord(pattern, channel, bar, parse_chord(chords[static_cast<std::size_t>(bar)]),
                    voice, figure_for_bar(figures, bar));
}

void write_drum_bars(Pattern& pattern, int channel, std::span<const DrumSound> kit,
                     std::initializer_list<std::string_view> bars) {
    // bar_row turns the bar number into the starting row here, because write_drums takes a row
    // where the bass and chord writers take a bar.
    for (int bar = 0; bar < bars_per_pattern; ++bar)
        write_drums(pattern, channel, bar_row(bar), kit, require_bar(figure_for_bar(bars, bar)));
}

} // namespace zq
