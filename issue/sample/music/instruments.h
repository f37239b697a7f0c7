#pragma once
// The synthesized instruments of the sample issue's songs. Tuned instruments sound C-4 (middle C,
// a little flat, as every sample at this rate is) when played at C-2, except the bass, which
// sounds two octaves lower. Drums other than the kick are made at the C-3 rate and are played
// at C-3.
#include "issue/sample/music/module_file.h"

namespace zq {

Instrument make_pluck_bass();  // plucked string (Karplus-Strong), sustaining tail loop
Instrument make_pulse_lead();  // pulse wave whose width sweeps slowly (loop)
Instrument make_square_lead(); // narrow square, bright and plain (loop)
Instrument make_saw_pad();     // three detuned band-limited saws, soft swell (loop)
Instrument make_saw_stab();    // the same saws, short and decaying
Instrument make_bell();        // inharmonic partials, long decay
Instrument make_kick();        // sine swept down from a click
Instrument make_snare();       // noise burst over a short drum tone
Instrument make_closed_hat();  // bright noise, very short
Instrument make_open_hat();    // bright noise, longer ring
Instrument make_crash();       // bright noise, long decay, over a kick

} // namespace zq
