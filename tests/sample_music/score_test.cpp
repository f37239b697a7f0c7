// The composer's notation: what a line, a bass figure, a chord and a drum bar put into a pattern,
// and the mistakes it refuses rather than writing a wrong pattern.
#include "issue/sample/music/notes.h"
#include "issue/sample/music/score.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zq {
namespace {

// Takes the row before the channel, while the write functions take the channel first:
// write_line(pattern, 1, 8, ...) begins at what is read here as at(pattern, 8, 1).
const Cell& at(const Pattern& pattern, int row, int channel) {
    return pattern[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
}

TEST(Score, LineStrikesNotesHoldsThemWithVibratoAndRests) {
    Pattern pattern{};
    // Instrument 3 at volume 40, not transposed, with vibrato parameter 0x34 that sets in two rows
    // after a note is struck.
    const Voice voice{3, 40, 0, 0x34, 2};
    // The return value is the row after the last one written: 8 + 4 + 1 + 2 + 1 + 1 = 17. The
    // doubled space between two notes must not matter.
    EXPECT_EQ(write_line(pattern, 1, 8, voice, "A2:4 C#3:1  r:2 _:1 B3:1"), 17);
    EXPECT_EQ(at(pattern, 8, 1).instrument, 3);
    EXPECT_EQ(at(pattern, 8, 1).period, 254); // A-2
    EXPECT_EQ(at(pattern, 8, 1).effect, 0xC); // the voice's volume
    EXPECT_EQ(at(pattern, 8, 1).param, 40);
    // The note is struck on row 8, whose effect sets the volume. Row 9 is still plain, and vibrato
    // runs from row 10 while the note holds.
    EXPECT_EQ(at(pattern, 9, 1).effect, 0x0); // vibrato waits two rows
    EXPECT_EQ(at(pattern, 10, 1).effect, 0x4);
    EXPECT_EQ(at(pattern, 11, 1).param, 0x34);
    EXPECT_EQ(at(pattern, 12, 1).period, 202); // C#3
    EXPECT_EQ(at(pattern, 13, 1).period, 0);   // the rest: silence
    EXPECT_EQ(at(pattern, 13, 1).effect, 0xC);
    EXPECT_EQ(at(pattern, 13, 1).param, 0);
    EXPECT_EQ(at(pattern, 15, 1).period, 0);   // "_" holds
    EXPECT_EQ(at(pattern, 16, 1).period, 113); // B-3
    // The row before the starting row must stay untouched.
    EXPECT_EQ(at(pattern, 7, 1).period, 0);
}

TEST(Score, BassFollowsTheChordAndChordsArpeggiateWhileTheyHold) {
    Pattern pattern{};
    // Bar 1 starts at row 16 and each character but a space is one row. R, O, 3, 5 and 7 strike
    // the root, octave, third, fifth and seventh, a dot holds and a dash silences, so the dash,
    // the eleventh step, lands on row 26.
    write_bass(pattern, 0, 1, parse_chord("Am"), Voice{1}, "R.O. 3.5. 7.-. ....");
    const int a = parse_note("A1");
    EXPECT_EQ(at(pattern, 16, 0).period, period_of(a));
    EXPECT_EQ(at(pattern, 18, 0).period, period_of(a + 12));
    EXPECT_EQ(at(pattern, 20, 0).period, period_of(a + 3)); // minor third
    EXPECT_EQ(at(pattern, 22, 0).period, period_of(a + 7));
    // The seventh lies 10 semitones above the root.
    EXPECT_EQ(at(pattern, 24, 0).period, period_of(a + 10));
    EXPECT_EQ(at(pattern, 26, 0).effect, 0xC);

    // C sits in the upper part of the chords' octave: C-2.
    write_chord(pattern, 2, 2, parse_chord("C"), Voice{4}, "X.-. .X.. .... ....");
    // Bar 2 starts at row 32. The arpeggio parameter holds the two upper notes as semitones above
    // the root, so a major chord gives 4 and 7, 0x47.
    EXPECT_EQ(at(pattern, 32, 2).period, period_of(note_c2));
    EXPECT_EQ(at(pattern, 32, 2).param, 0x47);
    EXPECT_EQ(at(pattern, 33, 2).param, 0x47);
    // A cell has room for one effect, so the silencing volume command takes the arpeggio's place.
    // The arpeggio returns with the strike on row 37 and is still there on the bar's last row, 47.
    EXPECT_EQ(at(pattern, 34, 2).effect, 0xC);
    EXPECT_EQ(at(pattern, 35, 2).param, 0); // silenced: no arpeggio
    EXPECT_EQ(at(pattern, 47, 2).param, 0x47);
    EXPECT_EQ(arpeggio_of(parse_chord("Bdim").quality), 0x36);
}

TEST(Score, DrumStepsPlayTheirSoundsAtTheirVolumes) {
    constexpr DrumSound kit[] = {{'K', 5, note_c2, 64}, {'h', 7, note_c3, 20}};
    Pattern pattern{};
    // The space takes up no row, so the steps fall on rows 60, 61, 62 and 63, and the last one
    // just fits the pattern.
    write_drums(pattern, 3, 60, kit, "K.h h");
    EXPECT_EQ(at(pattern, 60, 3).instrument, 5);
    EXPECT_EQ(at(pattern, 60, 3).param, 64);
    EXPECT_EQ(at(pattern, 61, 3).instrument, 0);
    EXPECT_EQ(at(pattern, 63, 3).instrument, 7);
    EXPECT_EQ(at(pattern, 63, 3).period, period_of(note_c3));
}

TEST(Score, RefusesNotationThatWouldWriteAWrongPattern) {
    constexpr DrumSound kit[] = {{'K', 5, note_c2, 64}};
    // Most cases sit just outside a limit: a 5-row note from row 60 would need row 64, 63 rows do
    // not fill a pattern of 64, and the channels and bars both run from 0 to 3.
    const std::pair<const char*, std::function<void(Pattern&)>> cases[] = {
        {"octave 4", [](Pattern& p) { write_line(p, 0, 0, Voice{1}, "A4:2"); }},
        {"flat name", [](Pattern& p) { write_line(p, 0, 0, Voice{1}, "Bb2:2"); }},
        {"no length", [](Pattern& p) { write_line(p, 0, 0, Voice{1}, "A2"); }},
        {"zero length", [](Pattern& p) { write_line(p, 0, 0, Voice{1}, "A2:0"); }},
        {"bad length", [](Pattern& p) { write_line(p, 0, 0, Voice{1}, "A2:4x"); }},
        {"past the pattern", [](Pattern& p) { write_line(p, 0, 60, Voice{1}, "A2:5"); }},
        {"short pattern line", [](Pattern& p) { write_pattern_line(p, 0, Voice{1}, "A2:63"); }},
        {"transposed too high",
         [](Pattern& p) {
             // The third field raises the line by a semitone. B3 is the highest note, so the
             // result has no place in the three octaves.
             write_line(p, 0, 0, Voice{1, -1, 1}, "B3:1");
         }},
        {"channel 4", [](Pattern& p) { write_line(p, 4, 0, Voice{1}, "A2:1"); }},
        {"long bass bar",
         [](Pattern& p) {
             // Seventeen steps, one more than the 16 rows of a bar.
             write_bass(p, 0, 0, parse_chord("E"), Voice{1}, "R... .... .... .... R");
         }},
        {"bar 4", [](Pattern& p) { write_bass(p, 0, 4, parse_chord("E"), Voice{1}, "R"); }},
        {"unknown bass step",
         [](Pattern& p) { write_bass(p, 0, 0, parse_chord("E"), Voice{1}, "R9"); }},
        {"unknown chord",
         [](Pattern& p) { write_chord(p, 0, 0, parse_chord("Hm"), Voice{1}, "X"); }},
        {"unknown drum", [kit](Pattern& p) { write_drums(p, 0, 0, kit, "Kx"); }},
        {"effect over effect",
         [](Pattern& p) {
             // The line's volume 30 already fills the effect of row 0, where the chord needs its
             // arpeggio. Overwriting either would lose something without notice, so the second
             // write must throw.
             write_line(p, 0, 0, Voice{1, 30}, "A2:1");
             write_chord(p, 0, 0, parse_chord("Am"), Voice{2}, "X");
         }},
    };
    for (const auto& [what, write] : cases) {
        // A new pattern for each case keeps cells left by one from making the next throw.
        Pattern pattern{};
        EXPECT_THROW(write(pattern), std::invalid_argument) << what;
    }
}

} // namespace
} // namespace zq
