#pragma once
// Where a ProTracker module keeps what: the 1,084-byte header (title, 31 instruments, order list,
// signature), the patterns after it, then the sample data, one sample after another. The kits load
// patterns and samples into different memories and need the cut between them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zq::sound {

inline constexpr std::size_t mod_header_size = 1'084;
inline constexpr std::size_t mod_instruments = 31;

struct ModLayout {
    int channels = 4;
    int patterns = 0;
    std::size_t pattern_end = 0; // header and patterns: the file's bytes before the samples
    std::array<std::uint32_t, mod_instruments> sample_bytes{};

    std::size_t sample_total() const;
};

// Nothing unless the header is a 31-instrument module with a signature that names its channels
// ("M.K.", "M!K!", "FLT4", "6CHN", "16CH" …) and a sane order list.
std::optional<ModLayout> read_mod_layout(std::span<const std::uint8_t, mod_header_size> header);

} // namespace zq::sound
