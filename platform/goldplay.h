#pragma once
// GoldPlay 1.00, the software-mixing MOD player kit: its own set-up screens, the output stage for
// the chosen device, a module loaded into DOS memory, and music mixed on the timer interrupt.
// Everything of the kit that the program can see lives in one 35,732-byte image, which the
// program saves right after the set-up and reads back before each load.
#include "platform/detail/machine.h"
#include "platform/detail/sound/devices.h"
#include "platform/detail/sound/level_table.h"
#include "platform/detail/sound/mod_layout.h"
#include "platform/detail/sound/music_stream.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "platform/video_bios.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace zq {

class MemoryArena;

inline constexpr std::size_t goldplay_image_size = 35'732;
// The module's DOS blocks: the header and patterns, then one for each sample.
inline constexpr std::size_t goldplay_blocks = 1 + sound::mod_instruments;
// The mixer's interrupt: 200 times a second (PIT divisor 5966), 5 ms of samples each time.
inline constexpr std::uint16_t goldplay_timer_divisor = 5'966;

struct GoldPlayState {
    std::array<char, 16> signature = {"GoldPlay 1.00"};
    // The set-up's answers.
    std::uint8_t device = static_cast<std::uint8_t>(sound::Device::SoundBlaster);
    std::uint8_t irq = 7;
    std::uint16_t port = 0x220;
    std::uint16_t replay_rate = 22'000;
    // The two words shared with the program.
    std::uint16_t volume = sound::full_volume;
    std::uint16_t song_position = 0;
    // Where the kit stands.
    std::uint8_t prepared = 0;
    std::uint8_t loaded = 0;
    std::uint8_t started = 0;
    std::uint8_t output_channels = 0;
    std::array<std::uint8_t, 2> reserved{};
    // What goldplay_prepare_device adapts to the device: its sample clock and its output levels.
    std::uint32_t rate_clock_hz = 0;
    std::uint16_t rate_divisor = 0;
    std::uint16_t output_levels = 0;
    std::array<std::uint8_t, sound::level_table_size> level_table{};
    // The loaded module: its header as read, and the DOS blocks that hold it.
    std::array<std::uint8_t, sound::mod_header_size> header{};
    std::uint32_t module_bytes = 0;
    std::array<std::uint16_t, goldplay_blocks> block_segments{};
    std::array<std::uint32_t, goldplay_blocks> block_bytes{};
};

struct GoldPlayImage {
    GoldPlayState state;
    // The kit's code and fixed data, which nothing changes.
    std::array<std::uint8_t, goldplay_image_size - sizeof(GoldPlayState)> code{};
};
static_assert(sizeof(GoldPlayImage) == goldplay_image_size);
static_assert(std::is_trivially_copyable_v<GoldPlayImage>);

class GoldPlay {
  public:
    GoldPlay(Machine& machine, Dos& dos, MemoryArena& arena, Keyboard& keyboard, VideoBios& bios,
             Timer& timer);
    ~GoldPlay();
    GoldPlay(const GoldPlay&) = delete;
    GoldPlay& operator=(const GoldPlay&) = delete;

    // The interactive set-up on the DOS console: device, port and IRQ, replay rate.
    void goldplay_setup();
    // Adapts the output stage (sample clock, level table) to the configured device.
    void goldplay_prepare_device();
    // Reads the whole module into DOS memory; false when the file cannot be opened or holds no
    // playable module (nothing stays allocated then).
    bool goldplay_load(std::string_view name);
    // Plays the loaded module from its first order position on the kit's timer interrupt.
    void goldplay_start();
    // Silences the output and takes the timer interrupt back; before any start it does nothing.
    void goldplay_stop();
    // Gives the module's DOS memory back.
    void goldplay_release();

    // goldplay_volume: the master volume word, written by the program in one access.
    std::uint16_t& volume() { return image_.state.volume; }
    // goldplay_song_position, read by the program in one access: 1 + the order entry playing.
    std::uint16_t song_position();

    // The whole image, for the snapshot file.
    std::span<std::uint8_t, goldplay_image_size> image();
    const GoldPlayState& state() const { return image_.state; }

  private:
    sound::Device device() const;
    bool rate_is_prepared() const;
    sound::DeviceFormat format() const;
    std::vector<std::uint8_t> module_bytes() const;
    bool read_block(std::uint16_t handle, std::size_t block, std::uint32_t bytes,
                    std::uint32_t offset = 0);
    void on_timer(Nanos now);
    void mix_until(Nanos until);

    // The set-up's screens.
    void print(std::string_view text);
    std::uint8_t read_choice(std::string_view accepted);
    void ask_device();
    void ask_port_and_irq();
    void ask_replay_rate();

    Machine& machine_;
    Dos& dos_;
    MemoryArena& arena_; // the module's blocks, reached directly as through a far pointer
    Keyboard& keyboard_;
    VideoBios& bios_;
    Timer& timer_;
    GoldPlayImage image_{};
    // Host-side working state of a running song, rebuilt at each start.
    std::optional<Timer::Id> interrupt_;
    std::unique_ptr<sound::MusicStream> stream_;
    Nanos period_;
};

} // namespace zq
