/*
 * Loads a module with its header and patterns in a DOS block and its samples in an array that
 * serves as the card's DRAM, then plays it on a timer interrupt. Without a card the samples go to
 * a plain buffer instead, so that the module can still be checked, and the interrupt runs
 * silently. For checking and for playing, module_bytes puts the parts together in file order.
 * Stopping also frees the pattern block, so each start needs a load before it.
 */
#include "platform/gus.h"

#include "platform/detail/memory_arena.h"
#include "platform/detail/sound/module_player.h"

#include <algorithm>

namespace zq {

namespace {
constexpr std::uint32_t paragraph = 16;
constexpr std::uint32_t read_piece = 0x8000;
// Samples start on 32-byte boundaries of DRAM, as the card's voices address them.
constexpr std::uint32_t dram_alignment = 32;
// Two channels, a level count of 0 and a cutoff of 20,000 Hz. The output stage built from this
// gets no level table.
constexpr sound::DeviceFormat card_output = {2, 0, 20'000};
constexpr int linear_interpolation = 2;

// Reads up to `into.size()` bytes in DOS-sized pieces; the count read.
std::uint32_t read_all(Dos& dos, std::uint16_t handle, std::span<std::uint8_t> into) {
    // 70,000 bytes are read as 32,768, 32,768 and 4,464. A failed read ends the loop just as the
    // end of the file does, so callers can only compare the count.
    std::size_t done = 0;
    while (done < into.size()) {
        const std::size_t piece = std::min<std::size_t>(read_piece, into.size() - done);
        const DosResult read = dos.read_file(handle, into.subspan(done, piece));
        if (!read.ok() || read.value == 0) break;
        done += read.value;
    }
    return static_cast<std::uint32_t>(done);
}
} // namespace

Gus::Gus(Machine& machine, Dos& dos, MemoryArena& arena, Timer& timer)
    : machine_(machine), dos_(dos), arena_(arena), timer_(timer),
      period_(Timer::pit_period(gus_timer_divisor)) {}

Gus::~Gus() {
    if (interrupt_) timer_.remove(*interrupt_);
}

bool Gus::gus_init() {
    if (!card_present()) return false;
    // An installed interrupt stays in place; on_timer finds no stream and returns at once.
    stream_.reset(); // the reset stops every voice
    return true;
}

bool Gus::gus_load(std::string_view name) {
    // Frees the previous module's block before pattern_segment_ is reused; after a failed load
    // nothing of the old module is left to play.
    free_patterns();
    const DosResult opened = dos_.open_file(name, Dos::read_only_access);
    if (!opened.ok()) return false;
    const auto handle = static_cast<std::uint16_t>(opened.value);

    bool ok = false;
    std::array<std::uint8_t, sound::mod_header_size> header{};
    if (read_all(dos_, handle, header) == header.size()) {
        if (const auto layout = sound::read_mod_layout(header)) {
            const auto bytes = static_cast<std::uint32_t>(layout->pattern_end);
            // The block has room for everything up to pattern_end: the header is copied to its
            // start and the patterns are read in right behind it, as they lie in the file.
            const DosResult block = dos_.allocate_memory(
                static_cast<std::uint16_t>((bytes + paragraph - 1) / paragraph));
            if (block.ok()) {
                pattern_segment_ = static_cast<std::uint16_t>(block.value);
                dos_.write_memory(pattern_segment_, 0, header);
                const auto patterns =
                    arena_.bytes(pattern_segment_ * paragraph + header.size(),
                                 bytes - static_cast<std::uint32_t>(header.size()));
                // Counts what really arrived, so module_bytes does not pass on unread memory after
                // a short file.
                pattern_bytes_ =
                    static_cast<std::uint32_t>(header.size()) + read_all(dos_, handle, patterns);
                ok = load_samples(handle, *layout);
            }
        }
    }
    dos_.close_file(handle);
    if (ok && sound::playable(module_bytes())) return true;
    free_patterns();
    return false;
}

// The file must stand right behind the patterns, since the samples are read one after another
// without a seek. A sample that would pass the end of DRAM fails the load, with or without a card;
// a short one is kept at the length read.
bool Gus::load_samples(std::uint16_t handle, const sound::ModLayout& layout) {
    unheard_samples_.clear();
    if (card_present()) dram_.resize(gus_dram_size);
    std::uint32_t next = 0;
    std::vector<std::uint8_t> buffer;
    for (std::size_t i = 0; i < sound::mod_instruments; ++i) {
        const std::uint32_t want = layout.sample_bytes[i];
        sample_address_[i] = next;
        sample_bytes_[i] = 0;
        if (want == 0) continue;
        if (next + want > gus_dram_size) return false; // more than the card holds
        buffer.resize(want);
        const std::uint32_t got = read_all(dos_, handle, buffer);
        sample_bytes_[i] = got;
        if (card_present())
            std::copy_n(buffer.begin(), got, dram_.begin() + next);
        else
            unheard_samples_.insert(unheard_samples_.end(), buffer.begin(), buffer.begin() + got);
        // Rounds up to the next boundary: 100 bytes at address 0 put the next sample at 128.
        next = (next + got + dram_alignment - 1) / dram_alignment * dram_alignment;
    }
    return true;
}

// Must choose by card_present() just as load_samples did. The buffer used without a card has no
// gaps; in DRAM, the stored address and length of each sample leave out the alignment gaps.
std::vector<std::uint8_t> Gus::module_bytes() const {
    if (pattern_segment_ == 0) return {};
    const auto patterns = arena_.bytes(pattern_segment_ * paragraph, pattern_bytes_);
    std::vector<std::uint8_t> bytes(patterns.begin(), patterns.end());
    if (!card_present()) {
        bytes.insert(bytes.end(), unheard_samples_.begin(), unheard_samples_.end());
        return bytes;
    }
    for (std::size_t i = 0; i < sound::mod_instruments; ++i) {
        const auto from = dram_.begin() + sample_address_[i];
        bytes.insert(bytes.end(), from, from + sample_bytes_[i]);
    }
    return bytes;
}

// DRAM keeps its contents, but with the segment at 0 module_bytes returns nothing and gus_start
// refuses to play.
void Gus::free_patterns() {
    if (pattern_segment_ != 0) dos_.free_memory(pattern_segment_);
    pattern_segment_ = 0;
    pattern_bytes_ = 0;
    unheard_samples_.clear();
}

void Gus::gus_start() {
    if (interrupt_) gus_stop();
    if (pattern_segment_ == 0) return;
    // Without the card nothing sounds, but the kit's interrupt runs all the same.
    if (card_present()) {
        auto player = sound::ModulePlayer::open(
            module_bytes(), {gus_mixing_rate, card_output.channels, linear_interpolation, true});
        if (player)
            stream_ = std::make_unique<sound::MusicStream>(
                std::move(player), sound::OutputStage(card_output, gus_mixing_rate),
                machine_.now());
    }
    // Mixes the first period before the interrupt is installed, so sound is ready ahead of the
    // first tick; without a stream it does nothing.
    on_timer(machine_.now());
    interrupt_ = timer_.install(period_, [this](Nanos now) { on_timer(now); });
}

void Gus::on_timer(Nanos now) {
    if (!stream_) return;
    // The end time lies one period ahead, which covers the time until the next interrupt.
    const sound::SoundBlock block = stream_->render_until(now + period_, sound::full_volume);
    if (machine_.config().audio && !block.host.empty())
        machine_.host().audio(block.host, block.start);
}

// Works without a running song too: a module that was only loaded is freed as well.
void Gus::gus_stop() {
    if (interrupt_) timer_.remove(*interrupt_);
    interrupt_.reset();
    stream_.reset();
    free_patterns();
}

} // namespace zq
