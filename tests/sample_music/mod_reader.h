#pragma once
// An independent reading of a ProTracker module's bytes, for checking what the composer wrote.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq::test {

struct ReadInstrument {
    std::string name;
    std::size_t length = 0; // bytes
    int finetune = 0;
    int volume = 0;
    std::size_t loop_start = 0;  // bytes
    std::size_t loop_length = 0; // bytes; 2 means no loop
    std::size_t data_offset = 0; // in the file
};

struct ReadCell {
    int instrument = 0;
    int period = 0;
    int effect = 0;
    int param = 0;
};

struct ReadModule {
    std::string title;
    std::array<ReadInstrument, 31> instruments;
    int song_length = 0;
    std::array<int, 128> orders{};
    std::string signature;
    int pattern_count = 0;         // highest pattern in the order list + 1
    std::size_t expected_size = 0; // header, patterns and sample data as the header describes them
    std::vector<std::uint8_t> bytes;

    ReadCell cell(int pattern, int row, int channel) const;
};

// Empty when the bytes are too short for the header.
std::optional<ReadModule> read_module(std::vector<std::uint8_t> bytes);

// The playing time of the song to its end, from its speed (Fxx below 20h) and tempo (Fxx from
// 20h) commands; empty when a pattern jumps, breaks, delays or stops (Bxx, Dxx, EEx, F00),
// which this reckoning does not follow.
std::optional<double> straight_playing_seconds(const ReadModule& module);

} // namespace zq::test
