#pragma once
// The music output chosen at start-up, held as the two flags that the playback operations test:
// the music flag first, then the GUS flag.
#include <cstdint>

namespace zq {

enum class SoundOutput : std::uint8_t { None, Gus, GoldPlay };

struct SoundDevice {
    std::uint16_t music_flag = 1;
    std::uint8_t gus_flag = 0;

    SoundOutput output() const {
        if (music_flag == 0) return SoundOutput::None;
        return gus_flag != 0 ? SoundOutput::Gus : SoundOutput::GoldPlay;
    }
    bool music_wanted() const { return music_flag != 0; }
};

} // namespace zq
