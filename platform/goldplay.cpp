/*
 * Loads a module into DOS memory blocks and mixes it on a timer interrupt, one period ahead of the
 * clock. Loading puts the header and patterns in one block and each non-empty sample in its own;
 * starting joins the blocks again in file order and hands the bytes to the player. What the
 * program can save and restore lives in image_, while the stream and the interrupt stay outside
 * it. A start needs a loaded module, and prepares the device itself when the image holds no usable
 * rate. Stopping keeps the module in memory; only a release or the next load frees it.
 */
#include "platform/goldplay.h"

#include "platform/detail/memory_arena.h"
#include "platform/detail/sound/module_player.h"

#include <algorithm>
#include <cstring>

namespace zq {

namespace {
using sound::Device;

constexpr std::uint32_t paragraph = 16;
// DOS reads at most this much in one call; the kit reads big blocks in pieces.
constexpr std::uint32_t read_piece = 0x8000;
// A program's read of a word in the kit's data.
constexpr Nanos word_read = host::microseconds;
// The mixer's rates that libopenmpt and a sane image allow.
constexpr int slowest_mix = 1'000;
constexpr int fastest_mix = 200'000;

// Rounds up, so 17 bytes take 2 paragraphs. The 16-bit result holds for sizes up to 1,048,560
// bytes.
std::uint16_t paragraphs_for(std::uint32_t bytes) {
    return static_cast<std::uint16_t>((bytes + paragraph - 1) / paragraph);
}
} // namespace

GoldPlay::GoldPlay(Machine& machine, Dos& dos, MemoryArena& arena, Keyboard& keyboard,
                   VideoBios& bios, Timer& timer)
    : machine_(machine), dos_(dos), arena_(arena), keyboard_(keyboard), bios_(bios), timer_(timer),
      period_(Timer::pit_period(goldplay_timer_divisor)) {}

// The installed callback captures this object, so it must be gone before the object is.
GoldPlay::~GoldPlay() {
    if (interrupt_) timer_.remove(*interrupt_);
}

// The span is image_ itself, not a copy: bytes written into it replace the settings, the loaded
// flag and the block segments at once, while a running stream and its interrupt stay as they are.
std::span<std::uint8_t, goldplay_image_size> GoldPlay::image() {
    return std::span<std::uint8_t, goldplay_image_size>(reinterpret_cast<std::uint8_t*>(&image_),
                                                        goldplay_image_size);
}

std::uint16_t GoldPlay::song_position() {
    // Copied first, so that the poll is told the same number that the caller gets.
    const std::uint16_t value = image_.state.song_position;
    machine_.poll(PollKind::SongPosition, value, word_read);
    return value;
}

Device GoldPlay::device() const {
    // An image read back from a damaged file may name no device at all.
    const auto raw = image_.state.device;
    return raw < sound::device_count ? static_cast<Device>(raw) : Device::SoundBlaster;
}

void GoldPlay::goldplay_prepare_device() {
    GoldPlayState& s = image_.state;
    const sound::DeviceRate rate = sound::device_rate(device(), s.replay_rate);
    const sound::DeviceFormat format = sound::device_format(device(), rate);
    // The rate is kept as clock and divisor because goldplay_start mixes at the rate these two
    // yield, which need not equal replay_rate exactly.
    s.rate_clock_hz = rate.clock_hz;
    s.rate_divisor = rate.divisor;
    s.output_channels = static_cast<std::uint8_t>(format.channels);
    s.output_levels = static_cast<std::uint16_t>(format.levels);
    sound::fill_level_table(s.level_table, format.levels);
    s.prepared = 1;
}

// These fields can come from an image read back, so the flag alone is not enough: each value is
// checked for range, and the divisor for zero before hz() uses it. False makes goldplay_start
// prepare the device anew.
bool GoldPlay::rate_is_prepared() const {
    const GoldPlayState& s = image_.state;
    if (!s.prepared || s.rate_divisor == 0) return false;
    const int hz = sound::DeviceRate{s.rate_clock_hz, s.rate_divisor}.hz();
    return hz >= slowest_mix && hz <= fastest_mix && s.output_levels >= 2 &&
           s.output_levels <= 256 && (s.output_channels == 1 || s.output_channels == 2);
}

sound::DeviceFormat GoldPlay::format() const {
    const GoldPlayState& s = image_.state;
    return {s.output_channels, s.output_levels, sound::traits_of(device()).cutoff_hz};
}

// Fills a new block from `offset` on and leaves the bytes before it for the caller to write. Only
// a refused allocation gives false; after a short read the block counts just the bytes that
// arrived. A sample of 40,000 bytes is read as 32,768 and then 7,232.
bool GoldPlay::read_block(std::uint16_t handle, std::size_t block, std::uint32_t bytes,
                          std::uint32_t offset) {
    GoldPlayState& s = image_.state;
    const DosResult got = dos_.allocate_memory(paragraphs_for(offset + bytes));
    if (!got.ok()) return false;
    const auto segment = static_cast<std::uint16_t>(got.value);
    s.block_segments[block] = segment;
    std::uint32_t done = 0;
    while (done < bytes) {
        const std::uint32_t piece = std::min(read_piece, bytes - done);
        // A linear address, so a block may pass 64 KB: with segment 2000h and offset 0, the second
        // piece lands at 28000h.
        const auto into = arena_.bytes(segment * paragraph + offset + done, piece);
        const DosResult read = dos_.read_file(handle, into);
        if (!read.ok() || read.value == 0) break; // a short file: the rest stays unplayed
        done += read.value;
    }
    s.block_bytes[block] = offset + done;
    s.module_bytes += offset + done;
    return true;
}

bool GoldPlay::goldplay_load(std::string_view name) {
    // Must come before new segments are stored, or the old blocks could no longer be freed.
    if (image_.state.loaded) goldplay_release();
    GoldPlayState& s = image_.state;
    const DosResult opened = dos_.open_file(name, Dos::read_only_access);
    if (!opened.ok()) return false;
    const auto handle = static_cast<std::uint16_t>(opened.value);

    bool ok = false;
    const DosResult header = dos_.read_file(handle, s.header);
    if (header.ok() && header.value == s.header.size()) {
        if (const auto layout = sound::read_mod_layout(s.header)) {
            // The header and the patterns in one block, then each sample in a block of its own.
            const auto header_bytes = static_cast<std::uint32_t>(s.header.size());
            // pattern_end counts from the start of the file, and the header has been read already,
            // so only the rest is asked for. The gap left at the front of the block then receives
            // the header.
            ok = read_block(handle, 0,
                            static_cast<std::uint32_t>(layout->pattern_end) - header_bytes,
                            header_bytes);
            if (ok) {
                dos_.write_memory(s.block_segments[0], 0, s.header);
                // There is no seek, so the samples must be read in instrument order. An empty
                // sample keeps segment 0, which module_bytes and goldplay_release skip.
                for (std::size_t i = 0; ok && i < sound::mod_instruments; ++i)
                    if (layout->sample_bytes[i] > 0)
                        ok = read_block(handle, 1 + i, layout->sample_bytes[i]);
            }
        }
    }
    dos_.close_file(handle);
    s.loaded = 1; // so that a release gives back whatever was taken
    if (ok && sound::playable(module_bytes())) return true;
    goldplay_release();
    return false;
}

// Block order is file order, so the joined bytes form a module again, without the padding at the
// end of each block's last paragraph.
std::vector<std::uint8_t> GoldPlay::module_bytes() const {
    const GoldPlayState& s = image_.state;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(s.module_bytes);
    for (std::size_t i = 0; i < goldplay_blocks; ++i) {
        if (s.block_segments[i] == 0) continue;
        const auto at = static_cast<std::uint32_t>(s.block_segments[i]) * paragraph;
        const auto block = arena_.bytes(at, s.block_bytes[i]);
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}

// Clearing each segment makes a second release free nothing.
void GoldPlay::goldplay_release() {
    GoldPlayState& s = image_.state;
    for (std::size_t i = 0; i < goldplay_blocks; ++i) {
        if (s.block_segments[i] != 0) dos_.free_memory(s.block_segments[i]);
        s.block_segments[i] = 0;
        s.block_bytes[i] = 0;
    }
    s.module_bytes = 0;
    s.loaded = 0;
}

void GoldPlay::goldplay_start() {
    if (interrupt_) goldplay_stop();
    GoldPlayState& s = image_.state;
    if (!s.loaded) return;
    if (!rate_is_prepared()) goldplay_prepare_device();
    const int rate = sound::DeviceRate{s.rate_clock_hz, s.rate_divisor}.hz();
    const sound::DeviceFormat out = format();
    auto player = sound::ModulePlayer::open(module_bytes(), {rate, out.channels, 1, false});
    if (!player) return;
    sound::OutputStage stage(out, rate, sound::ConstLevelTable(s.level_table));
    stream_ =
        std::make_unique<sound::MusicStream>(std::move(player), std::move(stage), machine_.now());
    // The first order entry counts as 1, the same numbering that on_timer uses.
    s.song_position = 1;
    s.started = 1;
    // The first period is mixed before the interrupt exists; from then on each interrupt mixes up
    // to one period past its own time.
    mix_until(machine_.now() + period_);
    interrupt_ = timer_.install(period_, [this](Nanos now) { on_timer(now); });
}

void GoldPlay::on_timer(Nanos now) {
    if (!stream_) return;
    // Taken before mixing goes on, so the program does not see the position of the period still
    // ahead.
    image_.state.song_position = static_cast<std::uint16_t>(1 + stream_->order());
    mix_until(now + period_);
}

void GoldPlay::mix_until(Nanos until) {
    // Rendered even when audio is off, since the song position comes from the stream. The volume
    // word is read anew here, so a change takes effect with the next period.
    const sound::SoundBlock block = stream_->render_until(until, image_.state.volume);
    if (machine_.config().audio && !block.host.empty())
        machine_.host().audio(block.host, block.start);
}

void GoldPlay::goldplay_stop() {
    if (!interrupt_) return; // never started: the timer is not the kit's to touch
    timer_.remove(*interrupt_);
    interrupt_.reset();
    stream_.reset();
    image_.state.started = 0;
}

} // namespace zq
