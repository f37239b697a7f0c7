#pragma once
// A 4-channel, 31-instrument ProTracker module ("M.K.") as the composer builds it, and its bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

inline constexpr int module_channels = 4;
inline constexpr int module_rows = 64;
inline constexpr int module_instrument_slots = 31;
inline constexpr int module_max_orders = 128;
inline constexpr int module_max_patterns = 64;

// Lengths and loop points in bytes; the file counts 16-bit words, so each must be even.
// A loop length of 0 means a one-shot sample.
struct Instrument {
    std::string name;
    std::vector<std::int8_t> data;
    int volume = 64;
    int finetune = 0;
    std::size_t loop_start = 0;
    std::size_t loop_length = 0;
};

// Instrument 0 keeps the channel's instrument; period 0 starts no note.
struct Cell {
    std::uint8_t instrument = 0;
    std::uint16_t period = 0;
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

using PatternRow = std::array<Cell, module_channels>;
using Pattern = std::array<PatternRow, module_rows>;

// Instrument n of the file is instruments[n - 1]; slots beyond the vector are empty.
struct Module {
    std::string title;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<std::uint8_t> orders;
};

// Throws std::invalid_argument when the module cannot be written as a valid file.
std::vector<std::uint8_t> write_module(const Module& module);

} // namespace zq
