#pragma once
// The sample issue's two songs, composed in code: the same module every time.
#include "issue/sample/music/module_file.h"

namespace zq {

// The intro song: four order positions, the first two at the default speed and tempo with no
// jumps, so that the third begins 2 × 64 × 6 / 50 = 15.36 s in.
Module compose_intro_song();

// The main song, "Éjféli kódfejtés": a little over two minutes before it repeats.
Module compose_main_song();

} // namespace zq
