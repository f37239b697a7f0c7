/*
 * Works out from the header alone where a module's patterns end and how many bytes each sample
 * takes. The signature gives the channel count and the highest order entry the pattern count;
 * together they size the pattern data. A header that fails a check yields nothing, and the sample
 * lengths are read only once the checks have passed.
 */
#include "platform/detail/sound/mod_layout.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace zq::sound {

namespace {
constexpr std::size_t instrument_at = 20;
constexpr std::size_t instrument_size = 30;
constexpr std::size_t length_in_instrument = 22; // big-endian, in words
constexpr std::size_t song_length_at = 950;
constexpr std::size_t order_list_at = 952;
constexpr std::size_t order_list_size = 128;
constexpr std::size_t signature_at = 1'080;
constexpr std::size_t rows = 64;
constexpr std::size_t note_bytes = 4;
constexpr int max_channels = 32;

struct Signature {
    std::string_view text;
    int channels;
};
constexpr std::array<Signature, 6> fixed_signatures = {{
    {"M.K.", 4},
    {"M!K!", 4},
    {"M&K!", 4},
    {"FLT4", 4},
    {"FLT8", 8},
    {"OKTA", 8},
}};

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// "M.K." and its kin, "nCHN" and "nnCH".
int channels_of(std::string_view sig) {
    for (const auto& s : fixed_signatures)
        if (sig == s.text) return s.channels;
    // Indexing and substr count on the four characters that read_mod_layout passes in.
    if (digit(sig[0]) && sig.substr(1) == "CHN") return sig[0] - '0';
    if (digit(sig[0]) && digit(sig[1]) && sig.substr(2) == "CH")
        return (sig[0] - '0') * 10 + (sig[1] - '0');
    return 0;
}
} // namespace

std::size_t ModLayout::sample_total() const {
    return std::accumulate(sample_bytes.begin(), sample_bytes.end(), std::size_t{0});
}

std::optional<ModLayout> read_mod_layout(std::span<const std::uint8_t, mod_header_size> header) {
    const std::string_view signature(reinterpret_cast<const char*>(header.data() + signature_at),
                                     4);
    ModLayout layout;
    layout.channels = channels_of(signature);
    // An unknown signature arrives as 0 and stops here, as do "0CHN" and two-digit counts above
    // 32.
    if (layout.channels < 1 || layout.channels > max_channels) return std::nullopt;

    const int song_length = header[song_length_at];
    if (song_length < 1 || song_length > static_cast<int>(order_list_size)) return std::nullopt;
    const auto orders = header.subspan(order_list_at, order_list_size);
    // ProTracker stores every pattern that any of the 128 entries names, played or not.
    const int highest = *std::max_element(orders.begin(), orders.end());
    if (highest >= static_cast<int>(order_list_size)) return std::nullopt;
    layout.patterns = highest + 1;
    // With four channels a pattern takes 64 × 4 × 4 = 1,024 bytes, so a highest entry of 9 means
    // 10 patterns and an end at 1,084 + 10,240 = 11,324.
    layout.pattern_end = mod_header_size + static_cast<std::size_t>(layout.patterns) * rows *
                                               static_cast<std::size_t>(layout.channels) *
                                               note_bytes;
    for (std::size_t i = 0; i < mod_instruments; ++i) {
        const std::size_t at = instrument_at + i * instrument_size + length_in_instrument;
        // Doubling turns words into bytes: 0x12 0x34 is 4,660 words, so 9,320 bytes.
        layout.sample_bytes[i] = static_cast<std::uint32_t>(header[at] << 8 | header[at + 1]) * 2;
    }
    return layout;
}

} // namespace zq::sound
