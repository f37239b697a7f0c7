// The intro song: a bell melody over a pad and a shimmering bell arpeggio in A minor
// (Am Em F C | Dm Am Esus E), the bass and a light beat joining in the second phrase, then a
// build-up over D minor and an ending on A minor that slows down. The first two patterns keep
// the default speed and never jump: the intro screen ends when the third order position begins.
#include "issue/sample/music/instruments.h"
#include "issue/sample/music/notes.h"
#include "issue/sample/music/score.h"
#include "issue/sample/music/songs.h"

#include <utility>

namespace zq {
namespace {

enum Slot : int { bass = 1, bell, pad, stab, kick, snare, hat, crash };
// Channels 0 and 3 sound left, 1 and 2 right: bass and melody against drums and pad.
enum Channel : int { low_channel, drum_channel, chord_channel, melody_channel };

constexpr std::uint8_t effect_speed = 0xF;

constexpr DrumSound kit[] = {
    {'K', kick, note_c2, 64},  {'S', snare, note_c3, 52}, {'s', snare, note_c3, 32},
    {'g', snare, note_c3, 16}, {'h', hat, note_c3, 28},   {'c', crash, note_c3, 60},
};

constexpr Voice bass_voice{bass, 36};
constexpr Voice melody_voice{bell};
constexpr Voice arpeggio_voice{bell, 26};
constexpr Voice pad_voice{pad};
constexpr Voice stab_voice{stab};

constexpr Progression opening = {"Am", "Em", "F", "C"};
constexpr Progression answer = {"Dm", "Am", "Esus", "E"};
constexpr Progression rising = {"Dm", "Dm", "Esus", "E"};
constexpr Progression ending = {"Am", "Am", "Am", "Am"};

constexpr std::string_view held = "X... .... .... ....";
constexpr std::string_view hold_on = ".... .... .... ....";
constexpr std::string_view shimmer = "R.5. O.5. R.5. O.5.";

Pattern opening_phrase() {
    Pattern p{};
    write_pattern_line(p, melody_channel, melody_voice,
                       "E3:6 C3:2 A2:8  B2:6 G2:2 E2:8  A2:4 C3:4 F3:8  E3:4 D3:4 C3:4 G2:4");
    write_bass_bars(p, low_channel, opening, arpeggio_voice, {shimmer});
    write_chord_bars(p, chord_channel, opening, pad_voice, {held});
    write_drum_bars(p, drum_channel, kit, {"", "", "h... h... h... h...", "h.h. h.h. h.h. g.s."});
    return p;
}

Pattern answering_phrase() {
    Pattern p{};
    write_pattern_line(p, melody_channel, melody_voice,
                       "F3:6 E3:2 D3:8  C3:6 B2:2 A2:8  A2:4 B2:4 E3:8  D3:4 C3:4 B2:8");
    write_bass_bars(p, low_channel, answer, bass_voice,
                    {"R... R... R... R.5.", "R... R... R... O.R.", "R... R... R... R.5.",
                     "R.R. R.R. O.R. 5.3."});
    write_chord_bars(p, chord_channel, answer, pad_voice, {held});
    write_drum_bars(p, drum_channel, kit,
                    {"K.h. h.h. S.h. h.h.", "K.h. h.h. S.h. h.K.", "K.h. h.h. S.h. h.h.",
                     "K.h. S.h. S.s. SsSS"});
    return p;
}

Pattern build_up() {
    Pattern p{};
    write_pattern_line(p, melody_channel, melody_voice,
                       "D3:2 F3:2 A3:4 F3:2 D3:2 A2:4  D3:2 F3:2 A3:4 G3:2 F3:2 E3:4"
                       "  E3:2 A3:2 B3:4 A3:2 E3:2 B2:4  G#3:8 B3:8");
    write_bass_bars(p, low_channel, rising, bass_voice,
                    {"R.R. R.R. R.R. R.R.", "R.R. O.R. R.R. O.R.", "RRRR RRRR RRRR RRRR",
                     "O.O. O.O. OOOO OOOO"});
    write_chord_bars(p, chord_channel, rising, stab_voice,
                     {"X.X. X.X. X.X. X.X.", "X.X. X.X. X.X. X.X.", "XXXX XXXX XXXX XXXX"});
    write_drum_bars(p, drum_channel, kit,
                    {"c.h. s.h. K.h. s.h.", "K.s. S.s. K.s. S.s.", "K.S. S.S. S.S. S.S.",
                     "ssss SSSS SSSS SSSS"});
    return p;
}

Pattern final_chord() {
    Pattern p{};
    write_pattern_line(p, melody_channel, melody_voice, "A3:16 E3:8 C3:8 A2:28 r:4");
    write_bass_bars(p, low_channel, ending, bass_voice,
                    {"R... .... .... ....", ".... .... .... ....", "R... .... .... ....",
                     ".... .... .... -..."});
    write_chord_bars(p, chord_channel, ending, pad_voice,
                     {held, hold_on, hold_on, ".... .... .... -..."});
    write_drum_bars(p, drum_channel, kit, {"c... .... .... ....", ""});
    // A ritardando over the last two bars, and the default speed again for a repeat.
    for (const auto& [row, speed] : {std::pair{32, 7}, {40, 8}, {48, 10}, {56, 12}, {63, 6}})
        put_effect(p, drum_channel, row, effect_speed, static_cast<std::uint8_t>(speed));
    return p;
}

} // namespace

Module compose_intro_song() {
    Module module;
    module.title = "PELBRAXO";
    // The pad carries more of this song than of the main one.
    Instrument louder_pad = make_saw_pad();
    louder_pad.volume = 52;
    module.instruments = {make_pluck_bass(), make_bell(),  louder_pad,        make_saw_stab(),
                          make_kick(),       make_snare(), make_closed_hat(), make_crash()};
    module.patterns = {opening_phrase(), answering_phrase(), build_up(), final_chord()};
    module.orders = {0, 1, 2, 3};
    return module;
}

} // namespace zq
