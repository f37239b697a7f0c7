/*
 * Reads a four-channel MOD file far enough for tests to check its header, its pattern cells and
 * its playing time. read_module takes the bytes over, fills in the header fields and works out
 * where patterns and samples lie; cell() then decodes from the kept bytes on request. The playing
 * time is summed by walking those cells in song order, so a module has to be read first.
 */
#include "tests/sample_music/mod_reader.h"

#include <algorithm>
#include <utility>

namespace zq::test {
namespace {

// Title 20, 31 instruments of 30 bytes, length and restart bytes, 128 orders and a signature of 4:
// 20 + 930 + 2 + 128 + 4.
constexpr std::size_t header_size = 1084;
constexpr std::size_t pattern_size = 64 * 4 * 4;

std::size_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::size_t{bytes[at]} << 8 | bytes[at + 1];
}

std::string text_at(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && bytes[at + i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[at + i]));
    return text;
}

} // namespace

ReadCell ReadModule::cell(int pattern, int row, int channel) const {
    // Pattern 1, row 2, channel 3 is at 1084 + 1024 + 11 * 4 = 2152. Nothing is checked here;
    // read_module only makes sure of the header, so callers compare the size with expected_size
    // first.
    const std::size_t at = header_size + static_cast<std::size_t>(pattern) * pattern_size +
                           static_cast<std::size_t>(row * 4 + channel) * 4;
    // The sample number is split over two bytes: 11 40 2F 06 gives sample 0x12, period 0x140,
    // effect F and parameter 6.
    return ReadCell{(bytes[at] & 0xF0) | (bytes[at + 2] >> 4),
                    (bytes[at] & 0x0F) << 8 | bytes[at + 1], bytes[at + 2] & 0x0F, bytes[at + 3]};
}

std::optional<ReadModule> read_module(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < header_size) return std::nullopt;
    ReadModule module;
    module.title = text_at(bytes, 0, 20);
    std::size_t sample_bytes = 0;
    for (std::size_t i = 0; i < module.instruments.size(); ++i) {
        const std::size_t at = 20 + 30 * i;
        ReadInstrument& instrument = module.instruments[i];
        instrument.name = text_at(bytes, at, 22);
        // Lengths are stored as big-endian counts of two-byte words: 01 40 is 320 words, or 640
        // bytes.
        instrument.length = 2 * u16_at(bytes, at + 22);
        const int finetune = bytes[at + 24] & 0x0F;
        // A signed four-bit value: 7 stays 7, 8 becomes -8 and 15 becomes -1.
        instrument.finetune = finetune >= 8 ? finetune - 16 : finetune;
        instrument.volume = bytes[at + 25];
        instrument.loop_start = 2 * u16_at(bytes, at + 26);
        instrument.loop_length = 2 * u16_at(bytes, at + 28);
        sample_bytes += instrument.length;
    }
    module.song_length = bytes[950];
    int highest = 0;
    for (std::size_t i = 0; i < module.orders.size(); ++i) {
        module.orders[i] = bytes[952 + i];
        // Orders past the song length do not count. With length 3 and orders 0, 1, 1, 3 there are
        // two patterns, and the samples start at 1084 + 2048 = 3132.
        if (static_cast<int>(i) < module.song_length) highest = std::max(highest, module.orders[i]);
    }
    module.signature = text_at(bytes, 1080, 4);
    module.pattern_count = highest + 1;
    const std::size_t samples_at =
        header_size + static_cast<std::size_t>(module.pattern_count) * pattern_size;
    std::size_t offset = samples_at;
    for (ReadInstrument& instrument : module.instruments) {
        instrument.data_offset = offset;
        offset += instrument.length;
    }
    module.expected_size = samples_at + sample_bytes;
    // Moved last, as the fields above are read from these bytes.
    module.bytes = std::move(bytes);
    return module;
}

std::optional<double> straight_playing_seconds(const ReadModule& module) {
    int speed = 6;
    int tempo = 125;
    double seconds = 0;
    for (int position = 0; position < module.song_length; ++position) {
        const int pattern = module.orders[static_cast<std::size_t>(position)];
        for (int row = 0; row < 64; ++row) {
            for (int channel = 0; channel < 4; ++channel) {
                const ReadCell cell = module.cell(pattern, row, channel);
                const bool delay = cell.effect == 0xE && cell.param >> 4 == 0xE;
                // Jumps, breaks and pattern delays change which rows play or for how long, so a
                // plain sum would be wrong.
                if (cell.effect == 0xB || cell.effect == 0xD || delay) return std::nullopt;
                if (cell.effect != 0xF) continue;
                if (cell.param == 0) return std::nullopt;
                (cell.param < 0x20 ? speed : tempo) = cell.param;
            }
            // A tick lasts 2.5 / tempo seconds, so 6 ticks at 125 make 0.12 seconds a row. Added
            // after all four channels, so a speed or tempo change counts for its own row.
            seconds += speed * 2.5 / tempo;
        }
    }
    return seconds;
}

} // namespace zq::test
