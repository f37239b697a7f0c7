/*
 * Builds a complete four-channel module in one zeroed buffer: the header, then the patterns, then
 * a single 32-byte wave at the end. What is not written stays zero and so means an empty note or
 * an instrument without data. The shape chooses the wave, the channels struck and the order list,
 * and tests rely on the wave being the last 32 bytes.
 */
#include "tests/platform/sound/tiny_module.h"

#include <algorithm>
#include <cstring>

namespace zq::test {

namespace {
constexpr std::size_t header_size = 1'084;
constexpr std::size_t pattern_size = 64 * 4 * 4;
constexpr int wave_words = 16; // a 32-byte cycle
constexpr int middle_c_period = 428;
constexpr int e_period = 340;

// Words in a module have the high byte first: 428 is stored as 01 AC. The caller must leave room
// for both bytes, as nothing checks the range.
void put_word(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}
} // namespace

std::vector<std::uint8_t> tiny_module(const TinyModuleShape& shape) {
    const std::size_t patterns = static_cast<std::size_t>(shape.patterns);
    const std::size_t samples_at = header_size + patterns * pattern_size;
    // Two patterns make 1,084 + 2,048 + 32 = 3,164 bytes.
    std::vector<std::uint8_t> mod(samples_at + 2 * wave_words);
    std::memcpy(mod.data(), "tiny test song", 14);

    const std::size_t instrument = 20;
    std::memcpy(&mod[instrument], "square", 6);
    put_word(mod, instrument + 22, wave_words);
    mod[instrument + 25] = 64; // volume
    put_word(mod, instrument + 26, 0);
    // Lengths are in words, so a loop of 16 from word 0 spans the whole sample and the note never
    // runs out.
    put_word(mod, instrument + 28, wave_words);
    for (std::size_t i = 1; i < 31; ++i) put_word(mod, instrument + i * 30 + 28, 1);

    mod[950] = static_cast<std::uint8_t>(shape.orders);
    mod[951] = 127;
    // The remainder needs at least one pattern. Four orders over two patterns give 0, 1, 0, 1.
    for (int i = 0; i < shape.orders; ++i)
        mod[952 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % shape.patterns);
    std::memcpy(&mod[1080], "M.K.", 4);

    // Row 0 of the first pattern strikes the sample; it loops on through every later pattern.
    auto strike = [&](int channel, int period) {
        const std::size_t note = header_size + static_cast<std::size_t>(channel) * 4;
        mod[note] = static_cast<std::uint8_t>(period >> 8); // sample 1's high nibble is 0
        mod[note + 1] = static_cast<std::uint8_t>(period & 0xFF);
        mod[note + 2] = 0x10; // sample 1, no effect
    };
    strike(shape.channel, middle_c_period);
    if (shape.second_channel >= 0) strike(shape.second_channel, e_period);

    // The sawtooth climbs evenly through zero: at amplitude 120 it runs from -116 to 116. The cast
    // keeps negative levels in two's complement, so -100 becomes 156.
    for (int i = 0; i < 2 * wave_words; ++i) {
        const int level = shape.saw
                              ? (2 * i - 2 * wave_words + 1) * shape.amplitude / (2 * wave_words)
                          : i < wave_words ? shape.amplitude
                                           : -shape.amplitude;
        mod[samples_at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(level);
    }
    return mod;
}

} // namespace zq::test
