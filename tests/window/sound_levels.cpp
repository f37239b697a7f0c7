// zq49-sound-levels FILE FROM TO: how loud a stretch of raw 16-bit stereo sound is (the file that
// SDL's disk audio driver writes), from byte FROM to byte TO.
//
// Prints five numbers: the quarter seconds in the stretch, how many of them are heard (RMS at or
// above -60 dB of full scale), the RMS over the whole stretch and its peak, both in sample units,
// and the milliseconds from FROM to the end of the last frame that makes any sound (0: none does),
// for the time from a press to silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr long bytes_per_frame = 4;
constexpr long frames_per_window = 48'000 / 4;
constexpr double heard_rms = 32768.0 / 1000.0; // -60 dBFS
// A resampling sound server may leave a least significant bit or two of noise in silence.
constexpr int noise_floor = 2;
constexpr double frames_per_ms = 48.0;

struct Levels {
    long windows = 0;
    long heard = 0;
    double sum_of_squares = 0;
    long samples = 0;
    int peak = 0;
    long last_sound = 0; // samples from FROM to the end of the last one above the noise floor
};

bool parse_offset(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv) {
    long from = 0, to = 0;
    if (argc != 4 || !parse_offset(argv[2], from) || !parse_offset(argv[3], to) || to <= from) {
        std::fprintf(stderr, "usage: zq49-sound-levels FILE FROM TO (byte offsets, FROM < TO)\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "zq49-sound-levels: cannot open %s\n", argv[1]);
        return 1;
    }
    from -= from % bytes_per_frame;
    file.seekg(from);
    std::vector<std::int16_t> window(static_cast<std::size_t>(2 * frames_per_window));
    Levels levels;
    for (long at = from; at < to;) {
        const long want = std::min(frames_per_window * bytes_per_frame, to - at);
        file.read(reinterpret_cast<char*>(window.data()), want);
        const long got = static_cast<long>(file.gcount()) / 2;
        if (got == 0) break;
        double squares = 0;
        for (long i = 0; i < got; ++i) {
            const int s = window[static_cast<std::size_t>(i)];
            squares += static_cast<double>(s) * s;
            levels.peak = std::max(levels.peak, std::abs(s));
            if (std::abs(s) > noise_floor) levels.last_sound = levels.samples + i + 1;
        }
        levels.sum_of_squares += squares;
        levels.samples += got;
        ++levels.windows;
        if (std::sqrt(squares / static_cast<double>(got)) >= heard_rms) ++levels.heard;
        at += got * 2;
    }
    if (levels.samples == 0) {
        std::fprintf(stderr, "zq49-sound-levels: %s has no sound from byte %ld\n", argv[1], from);
        return 1;
    }
    const long last_frame = (levels.last_sound + 1) / 2;
    std::printf("%ld %ld %.1f %d %.1f\n", levels.windows, levels.heard,
                std::sqrt(levels.sum_of_squares / static_cast<double>(levels.samples)), levels.peak,
                static_cast<double>(last_frame) / frames_per_ms);
}
