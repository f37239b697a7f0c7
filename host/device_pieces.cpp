#include "host/device_pieces.h"

#include "host/host.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace zq::host {

namespace {

// What the window asks for, in milliseconds, where the user has not.
constexpr int pulse_buffer_ms = 48;
constexpr int pulse_buffer_pieces = 4;
// A longer buffer a user asks for still gets pieces the window's queue has room for.
constexpr int most_pulse_buffer_ms = 200;
// Other drivers take pieces of 32 ms, and two at once to start: smaller ones cost their threads
// more wake-ups, larger ones are heard later after a press.
constexpr DevicePieces other_pieces{.frames = 1536, .at_start = 2};

// In milliseconds, read whole, as libpulse reads it; 0: none.
int whole_milliseconds(const char* value) {
    if (!value) return 0;
    const std::string_view text(value);
    int ms = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    return error == std::errc{} && end == text.data() + text.size() ? ms : 0;
}

} // namespace

void ask_for_pulse_buffer() {
    const char* named = std::getenv("SDL_AUDIODRIVER");
    if (named && std::strncmp(named, "pulse", 5) != 0) return;
    ::setenv(pulse_latency_variable, std::to_string(pulse_buffer_ms).c_str(), 0);
}

// Without a buffer asked for (or one that libpulse cannot read), SDL's one piece stands.
DevicePieces device_pieces(const char* driver, const char* pulse_buffer) {
    const int ms = whole_milliseconds(pulse_buffer);
    if (!driver || std::strcmp(driver, "pulseaudio") != 0 || ms <= 0) return other_pieces;
    return {.frames =
                std::min(ms, most_pulse_buffer_ms) * (audio_rate / 1000) / pulse_buffer_pieces,
            .at_start = pulse_buffer_pieces};
}

} // namespace zq::host
