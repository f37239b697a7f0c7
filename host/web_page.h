#pragma once
// The calls the web host makes into its page (host/web/zq49-library.js), in one place.
#include <cstddef>
#include <cstdint>

extern "C" {
// Sleeps for `ms` milliseconds of real time (negative: until woken), or until zq49_wake.
void zq49_sleep(double ms);
// Ends a sleep at the page's next turn: input arrived.
void zq49_wake();
// Lets the page take its turn (draw, take events) and comes back at once.
void zq49_yield();

void zq49_started();
void zq49_idle();
void zq49_show_frame(const std::uint8_t* rgba, int width, int height);
void zq49_console(const char* utf8, std::size_t size);
void zq49_error(const char* utf8, std::size_t size);
void zq49_ended(int exit_code);
void zq49_toggle_full_screen();
void zq49_save_capture();

// The silence a starting sound queue gets first, and the most it may hold, in frames.
void zq49_audio_limits(double lead_frames, double most_frames);
// Stereo frames to the sound worklet; how many it has queued (negative: no sound yet).
void zq49_audio_play(const std::int16_t* stereo, std::size_t frames);
double zq49_audio_queued();

// Copies the named files ('\n' between names) from the browser's storage in `kept` into the
// current directory, waiting for the storage.
void zq49_restore_kept(const char* kept, const char* names);
// Keeps the finished file `name` of the current directory in the browser's storage.
void zq49_keep(const char* kept, const char* name);
// Offers the finished file `name` of the current directory as a download.
void zq49_offer_download(const char* name);
}
