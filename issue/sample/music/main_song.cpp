// "Éjféli kódfejtés": A minor at 125 BPM, four bars to a pattern. Verse (Am F C G | Am F G E),
// chorus round the circle of fifths (Dm G C F | Bdim E Am Am), a breakdown and build
// (F F G G | Am Am E E), a solo over the verse chords, and an outro that leads back to the start.
#include "issue/sample/music/instruments.h"
#include "issue/sample/music/notes.h"
#include "issue/sample/music/score.h"
#include "issue/sample/music/songs.h"

namespace zq {
namespace {

// Builds the main song by turning short text figures into fifteen patterns and listing the order
// in which they play. Each pattern function starts from a blank Pattern and gives bass, drums,
// lead and chords a channel of their own, so the parts cannot overwrite each other's cells.
// compose_main_song then joins instruments, patterns and orders, which refer to each other only by
// number: the slot values here are 1-based positions in its instrument list, and the order list
// holds indices into its pattern list.
enum Slot : int { bass = 1, lead, solo, pad, stab, kick, snare, hat, open_hat, crash };
// Channels 0 and 3 sound left, 1 and 2 right: bass and chords against drums and lead.
enum Channel : int { bass_channel, drum_channel, lead_channel, chord_channel };

// Maps a step letter to instrument, note and volume. Case matters: S, s and g strike the same
// snare at 50, 30 and 16, and H is a louder h. A letter missing from this table makes write_drums
// throw.
constexpr DrumSound kit[] = {
    {'K', kick, note_c2, 64},     {'S', snare, note_c3, 50}, {'s', snare, note_c3, 30},
    {'g', snare, note_c3, 16},    {'h', hat, note_c3, 26},   {'H', hat, note_c3, 38},
    {'o', open_hat, note_c3, 26}, {'c', crash, note_c3, 56},
};

constexpr Voice bass_voice{bass};
// Volume -1 writes no volume effect, so notes sound at the instrument's own volume. Vibrato 0x62
// (speed 6, depth 2) starts four rows into a note: a 6-row note wavers on its last two rows, and a
// note of four rows or fewer stays straight.
constexpr Voice lead_voice{lead, -1, 0, 0x62, 4};
constexpr Voice solo_voice{solo, -1, 0, 0x52, 3};
constexpr Voice pad_voice{pad};
constexpr Voice stab_voice{stab};

// One chord symbol per bar. The text is parsed only while composing, so a misspelt chord shows up
// as an exception at run time.
constexpr Progression verse_a = {"Am", "F", "C", "G"};
constexpr Progression verse_b = {"Am", "F", "G", "E"};
constexpr Progression chorus_a = {"Dm", "G", "C", "F"};
constexpr Progression chorus_b = {"Bdim", "E", "Am", "Am"};
constexpr Progression bridge_a = {"F", "F", "G", "G"};
constexpr Progression bridge_b = {"Am", "Am", "E", "E"};

// Drum bars.
constexpr std::string_view hats = "h.h. h.h. h.h. h.H.";
constexpr std::string_view hats_pickup = "h.h. h.h. g.g. s.S.";
constexpr std::string_view backbeat = "K.h. S.h. K.hK S.h.";
constexpr std::string_view driving = "K.hh S.hK .KhK S.ho";
// The crash replaces the kick on the first step because the drum channel holds one sound per row.
constexpr std::string_view driving_crash = "c.hh S.hK .KhK S.ho";
constexpr std::string_view floor_four = "K.h. S.hh K.h. S.hK";
constexpr std::string_view fill_short = "K.h. S.h. S.SS SSSS";
constexpr std::string_view fill_long = "K.S. S.SS .SS. SSSS";
constexpr std::string_view halftime = "K.h. h.h. S.h. h.h.";
constexpr std::string_view open_offbeats = "..o. ..o. ..o. ..o.";

// Bass bars.
constexpr std::string_view staccato = "R.-. R.-. R.-. O.-.";
constexpr std::string_view eighths = "R.R. O.R. R.R. O.R.";
// The closing bar walks through the third and fifth of its own chord. Over E (note 4) the steps 3,
// 5 and O give notes 8, 11 and 16: G#, B and the E an octave up. Over Am the third is C instead.
constexpr std::string_view eighths_turn = "R.R. O.R. 3.5. O.5.";
constexpr std::string_view sixteenths = "R.RR O.RR R.RR O.R5";
constexpr std::string_view octaves = "R.O. R.O. R.O. R.O.";
// Strikes fall on rows 0, 3, 6, 8, 11 and 14, so the gaps run 3, 3, 2 twice over.
constexpr std::string_view three_three_two = "R..R ..R. O..R ..5.";
constexpr std::string_view whole = "R... .... .... ....";
constexpr std::string_view root_fifth = "R... .... 5... ....";

// Chord bars.
constexpr std::string_view held = "X... .... .... ....";
// Strikes nothing, yet write_chord still puts the arpeggio on all its rows, so the chord of the
// bar before keeps its shape. It belongs after a bar with the same chord, since the root is not
// struck again.
constexpr std::string_view hold_on = ".... .... .... ....";
constexpr std::string_view stabs = "X..X ..X. ..X. .X..";
constexpr std::string_view stabs_busy = "X.X. .X.X ..X. X.X.";
constexpr std::string_view offbeat = "..X. ..X. ..X. ..X.";

// Lead lines, a pattern each.
constexpr std::string_view verse_a_line = "A2:3 C3:3 E3:2 D3:4 C3:2 B2:2  A2:6 F2:2 A2:2 C3:2 A2:4"
                                          "  G2:3 C3:3 E3:2 G3:4 E3:2 D3:2  D3:8 r:4 B2:2 D3:2";
// Differs from the first verse line only in the last bar, where moving notes replace the long D3
// and the rest. Like the other lead lines, its row counts must add up to exactly 64.
constexpr std::string_view verse_a_line_again =
    "A2:3 C3:3 E3:2 D3:4 C3:2 B2:2  A2:6 F2:2 A2:2 C3:2 A2:4"
    "  G2:3 C3:3 E3:2 G3:4 E3:2 D3:2  D3:4 E3:2 D3:2 B2:4 G2:2 B2:2";
constexpr std::string_view verse_b_line = "A2:3 C3:3 E3:2 A3:4 G3:2 E3:2  F3:6 E3:2 C3:4 A2:4"
                                          "  B2:3 D3:3 G3:2 F3:4 D3:2 B2:2  G#2:6 B2:2 E3:8";
constexpr std::string_view verse_b_line_again =
    "A2:3 C3:3 E3:2 A3:4 G3:2 E3:2  F3:6 E3:2 C3:4 A2:4"
    "  B2:3 D3:3 G3:2 F3:4 D3:2 B2:2  G#2:2 A2:2 B2:2 D3:2 E3:8";
constexpr std::string_view chorus_a_line =
    "D3:2 F3:2 A3:6 G3:2 F3:2 E3:2  D3:2 G2:2 B2:6 C3:2 D3:2 F3:2"
    "  E3:6 D3:2 C3:4 G2:4  A2:6 C3:2 F3:4 E3:4";
// The rest cuts the lead for half of the last bar, then E3 D3 C3 B2 runs down into the next
// pattern.
constexpr std::string_view chorus_b_line = "D3:6 C3:2 B2:4 D3:4  E3:4 G#2:4 B2:4 D3:4"
                                           "  C3:6 B2:2 A2:8  r:8 E3:2 D3:2 C3:2 B2:2";
constexpr std::string_view chorus_b_line_rising = "D3:6 C3:2 B2:4 D3:4  E3:4 G#2:4 B2:4 D3:4"
                                                  "  C3:6 B2:2 A2:8  A2:4 C3:4 E3:4 A3:4";
constexpr std::string_view bridge_a_line = "C3:12 A2:2 C3:2  F3:8 E3:4 C3:4"
                                           "  D3:12 B2:2 D3:2  G3:8 F3:4 D3:4";
constexpr std::string_view bridge_b_line = "E3:12 C3:2 E3:2  A3:8 G3:4 E3:4"
                                           "  G#3:8 F3:4 E3:4  B2:4 D3:4 E3:8";
constexpr std::string_view solo_a_line =
    "A2:2 C3:2 E3:2 A3:2 G3:2 E3:2 C3:2 E3:2  F2:2 A2:2 C3:2 F3:2 E3:2 C3:2 A2:2 C3:2"
    "  G2:2 C3:2 E3:2 G3:2 E3:2 C3:2 G2:2 C3:2  D3:4 B2:2 G2:2 A2:1 B2:1 D3:2 G3:4";
constexpr std::string_view solo_b_line =
    "E3:2 A3:2 E3:2 C3:2 A2:2 C3:2 E3:2 G3:2  A3:4 G3:2 F3:2 E3:2 F3:2 A3:4"
    "  G3:2 F3:2 D3:2 B2:2 D3:2 F3:2 G3:4  G#3:4 E3:2 B2:2 G#2:2 B2:2 E3:4";
// The closing rest matters because the song wraps round to intro_sparse, which writes nothing on
// the lead channel and so would not cut a note that was still ringing.
constexpr std::string_view outro_line =
    "A2:3 C3:3 E3:2 D3:4 C3:2 B2:2  A2:16  B2:8 D3:8  E3:12 r:4";

// A list with one figure serves all four bars, because the last figure given repeats. The lead
// channel stays empty here.
Pattern intro_sparse() {
    Pattern p{};
    write_bass_bars(p, bass_channel, verse_a, bass_voice, {staccato});
    write_chord_bars(p, chord_channel, verse_a, pad_voice, {held});
    write_drum_bars(p, drum_channel, kit, {hats, hats, hats, hats_pickup});
    return p;
}

Pattern intro_full() {
    Pattern p{};
    write_bass_bars(p, bass_channel, verse_b, bass_voice,
                    {eighths, eighths, eighths, eighths_turn});
    write_chord_bars(p, chord_channel, verse_b, stab_voice, {stabs});
    write_drum_bars(p, drum_channel, kit, {backbeat, backbeat, backbeat, fill_short});
    return p;
}

// second_time picks the heavier arrangement: sixteenth-note bass, struck chords and driving drums.
// last marks the pattern that closes a verse and changes only bar four: the drums play a fill, and
// in the lighter version the bass also turns.
Pattern verse(const Progression& chords, std::string_view line, bool second_time, bool last) {
    Pattern p{};
    write_pattern_line(p, lead_channel, lead_voice, line);
    if (second_time) {
        write_bass_bars(p, bass_channel, chords, bass_voice, {sixteenths});
        write_chord_bars(p, chord_channel, chords, stab_voice, {stabs});
        write_drum_bars(p, drum_channel, kit,
                        {driving, driving, driving, last ? fill_long : driving});
    } else {
        write_bass_bars(p, bass_channel, chords, bass_voice,
                        {eighths, eighths, eighths, last ? eighths_turn : eighths});
        write_chord_bars(p, chord_channel, chords, pad_voice, {held});
        write_drum_bars(p, drum_channel, kit,
                        {backbeat, backbeat, backbeat, last ? fill_short : backbeat});
    }
    return p;
}

// The two drum figures put the crash in bar one only; the second figure then covers bars two to
// four.
Pattern chorus_first(bool busy) {
    Pattern p{};
    write_pattern_line(p, lead_channel, lead_voice, chorus_a_line);
    write_bass_bars(p, bass_channel, chorus_a, bass_voice, {busy ? sixteenths : octaves});
    if (busy)
        write_chord_bars(p, chord_channel, chorus_a, stab_voice, {stabs_busy});
    else
        write_chord_bars(p, chord_channel, chorus_a, pad_voice, {held});
    write_drum_bars(p, drum_channel, kit, {driving_crash, busy ? floor_four : driving});
    return p;
}

// Figures are spelled out for all four bars where the last one differs. The pad holds through bar
// four because the chord there is still Am, so striking it again would only break the sustained
// sound.
Pattern chorus_second(bool busy) {
    Pattern p{};
    write_pattern_line(p, lead_channel, lead_voice, busy ? chorus_b_line_rising : chorus_b_line);
    write_bass_bars(p, bass_channel, chorus_b, bass_voice,
                    {busy ? sixteenths : octaves, busy ? sixteenths : octaves,
                     busy ? sixteenths : octaves, eighths_turn});
    if (busy)
        write_chord_bars(p, chord_channel, chorus_b, stab_voice, {stabs_busy});
    else
        write_chord_bars(p, chord_channel, chorus_b, pad_voice, {held, held, held, hold_on});
    write_drum_bars(p, drum_channel, kit,
                    {busy ? floor_four : driving, busy ? floor_four : driving,
                     busy ? floor_four : driving, busy ? fill_long : fill_short});
    return p;
}

// Each chord lasts two bars, so the pad is struck in the first and held in the second, while the
// bass moves to the fifth halfway through the held bar.
Pattern breakdown() {
    Pattern p{};
    write_pattern_line(p, lead_channel, lead_voice, bridge_a_line);
    write_bass_bars(p, bass_channel, bridge_a, bass_voice, {whole, root_fifth, whole, root_fifth});
    write_chord_bars(p, chord_channel, bridge_a, pad_voice, {held, hold_on, held, hold_on});
    write_drum_bars(p, drum_channel, kit, {open_offbeats, open_offbeats, open_offbeats, hats});
    return p;
}

// Tension comes from density: the bass strikes 2, 4, 8 and then 12 times a bar, and the snare 0,
// 2, 6 and 12 times.
Pattern build_up() {
    Pattern p{};
    write_pattern_line(p, lead_channel, lead_voice, bridge_b_line);
    write_bass_bars(p, bass_channel, bridge_b, bass_voice,
                    {"R... .... R... ....", "R... R... R... R...", "R.R. R.R. R.R. R.R.",
                     "RRRR RRRR O.O. O.O."});
    write_chord_bars(p, chord_channel, bridge_b, pad_voice, {held, hold_on, held, hold_on});
    write_drum_bars(p, drum_channel, kit,
                    {"K.h. h.h. K.h. h.h.", "K.h. s.h. K.h. s.h.", "K.s. S.s. K.s. S.s.",
                     "S.S. S.S. SSSS SSSS"});
    return p;
}

Pattern solo_part(const Progression& chords, std::string_view line, bool last) {
    Pattern p{};
    write_pattern_line(p, lead_channel, solo_voice, line);
    write_bass_bars(p, bass_channel, chords, bass_voice, {three_three_two});
    write_chord_bars(p, chord_channel, chords, stab_voice, {offbeat});
    write_drum_bars(p, drum_channel, kit,
                    {backbeat, backbeat, backbeat, last ? fill_long : backbeat});
    return p;
}

// Bar three drops to one bass note and half-time drums before the pickup. The last chord is E,
// which resolves to the Am that opens intro_sparse when the song repeats.
Pattern outro() {
    Pattern p{};
    write_pattern_line(p, lead_channel, lead_voice, outro_line);
    write_bass_bars(p, bass_channel, verse_b, bass_voice, {eighths, eighths, whole, eighths_turn});
    write_chord_bars(p, chord_channel, verse_b, pad_voice, {held});
    write_drum_bars(p, drum_channel, kit, {backbeat, backbeat, halftime, hats_pickup});
    return p;
}

} // namespace

Module compose_main_song() {
    Module module;
    // The title field takes at most 20 printable ASCII characters, so accented letters would be
    // rejected; this one uses 16.
    module.title = "EJFELI KODFEJTES";
    // The order must follow Slot: bass is 1 and takes the first element, crash is 10 and takes the
    // last. Swapping two entries raises no error but gives the parts each other's sounds.
    module.instruments = {
        make_pluck_bass(), make_pulse_lead(), make_square_lead(), make_saw_pad(),  make_saw_stab(),
        make_kick(),       make_snare(),      make_closed_hat(),  make_open_hat(), make_crash()};
    // A pattern's position is its number in the order list, so inserting one in the middle shifts
    // the later numbers and the orders must be changed with it.
    module.patterns = {
        intro_sparse(),                                  // 0
        intro_full(),                                    // 1
        verse(verse_a, verse_a_line, false, false),      // 2
        verse(verse_b, verse_b_line, false, true),       // 3
        verse(verse_a, verse_a_line_again, true, false), // 4
        verse(verse_b, verse_b_line_again, true, true),  // 5
        chorus_first(false),                             // 6
        chorus_second(false),                            // 7
        breakdown(),                                     // 8
        build_up(),                                      // 9
        chorus_first(true),                              // 10
        chorus_second(true),                             // 11
        solo_part(verse_a, solo_a_line, false),          // 12
        solo_part(verse_b, solo_b_line, true),           // 13
        outro(),                                         // 14
    };
    // The busy chorus, 10 and 11, plays both before and after the solo. That makes 17 positions of
    // 64 rows; at the tracker's default speed of six ticks a row and 125 BPM a row lasts 120 ms,
    // so the song runs about 131 seconds.
    module.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 10, 11, 14};
    return module;
}

} // namespace zq
