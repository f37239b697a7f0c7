#pragma once
// How the window's sound device takes its sound, by the driver SDL took.
//
// PulseAudio asks for more sound each time a quarter of its buffer has played, and SDL would make
// that buffer one piece long, so that its thread woke four times a piece. So the buffer is asked
// for through libpulse's own variable (unless the user has set it), and the pieces are a quarter
// of it, one a wake-up. A longer buffer wakes the thread less often, and is heard later after a
// press.

namespace zq::host {

// In pieces of `frames`, and `at_start` of them at once when it starts, to fill its own buffer.
struct DevicePieces {
    int frames = 0;
    int at_start = 1;
};

inline constexpr const char* pulse_latency_variable = "PULSE_LATENCY_MSEC";

// Sets pulse_latency_variable where the user has not, unless SDL_AUDIODRIVER names a driver other
// than PulseAudio, as it would reach PulseAudio's ALSA plugin too. Called before the sound
// library starts, and so before its threads do.
void ask_for_pulse_buffer();

// `driver`: SDL's name for it; `pulse_buffer`: the value of pulse_latency_variable (null: unset).
DevicePieces device_pieces(const char* driver, const char* pulse_buffer);

} // namespace zq::host
