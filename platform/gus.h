#pragma once
// GUSOBJ 0.7, the MOD player kit for the UltraSound: patterns in DOS memory, samples in the
// card's own 1 MB of DRAM, one song tick per timer interrupt at 50 Hz, and the card's 16-bit
// stereo with linear interpolation at its 44.1 kHz mixing rate.
#include "platform/detail/machine.h"
#include "platform/detail/sound/mod_layout.h"
#include "platform/detail/sound/music_stream.h"
#include "platform/dos.h"
#include "platform/timer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zq {

class MemoryArena;

inline constexpr std::uint16_t gus_timer_divisor = 23'863; // 50 Hz
inline constexpr int gus_mixing_rate = 44'100;             // 14 active voices
inline constexpr std::size_t gus_dram_size = 1 << 20;

class Gus {
  public:
    Gus(Machine& machine, Dos& dos, MemoryArena& arena, Timer& timer);
    ~Gus();
    Gus(const Gus&) = delete;
    Gus& operator=(const Gus&) = delete;

    // Looks for the card and resets it (its voices fall silent); true when one is there.
    bool gus_init();
    // Patterns into DOS memory, samples into the card's DRAM; false when the file cannot be
    // opened or holds no playable module (nothing stays allocated then).
    bool gus_load(std::string_view name);
    // Plays the loaded module on the kit's 50 Hz timer interrupt.
    void gus_start();
    // Silences the card, gives the DOS memory back and takes the timer interrupt back.
    void gus_stop();

    // The card's memory: empty until the first load onto the card, so that a machine whose
    // program never uses it does not carry a megabyte of zeros.
    std::span<const std::uint8_t> dram() const { return dram_; }

  private:
    bool card_present() const { return machine_.config().ultrasound; }
    bool load_samples(std::uint16_t handle, const sound::ModLayout& layout);
    std::vector<std::uint8_t> module_bytes() const;
    void free_patterns();
    void on_timer(Nanos now);

    Machine& machine_;
    Dos& dos_;
    MemoryArena& arena_; // the patterns' block, reached directly as through a far pointer
    Timer& timer_;
    std::vector<std::uint8_t> dram_;

    // The loaded module: the DOS block with header and patterns, the samples' places in DRAM.
    std::uint16_t pattern_segment_ = 0;
    std::uint32_t pattern_bytes_ = 0;
    std::array<std::uint32_t, sound::mod_instruments> sample_address_{};
    std::array<std::uint32_t, sound::mod_instruments> sample_bytes_{};
    // Without the card the samples go nowhere; the kit keeps them only to check the module.
    std::vector<std::uint8_t> unheard_samples_;

    std::optional<Timer::Id> interrupt_;
    std::unique_ptr<sound::MusicStream> stream_;
    Nanos period_;
};

} // namespace zq
