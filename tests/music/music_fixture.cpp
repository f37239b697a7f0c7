/*
 * Switches on a fresh emulated PC for each music test, builds the music objects on it and measures
 * the sound that comes out. A test calls start first, because the other helpers work on the
 * objects it creates, then choose to set the device flags, then run for steps that may outlast the
 * script. TearDown takes the objects down again in the opposite order.
 */
#include "tests/music/music_fixture.h"

#include "host/script.h"
#include "platform/detail/memory_arena.h"

#include <cmath>

namespace zq::test {

// Samples are interleaved left and right, so both channels go into one mean: 300 and 400 alone
// give sqrt((90000 + 160000) / 2), about 354.
double loudness_between(const std::vector<AudioBlock>& sound, host::Nanos from, host::Nanos to) {
    double sum = 0;
    std::int64_t count = 0;
    for (const AudioBlock& piece : sound) {
        const std::size_t frames = piece.stereo.size() / 2;
        for (std::size_t i = 0; i < frames; ++i) {
            const host::Nanos at =
                piece.at + static_cast<host::Nanos>(i) * host::seconds / host::audio_rate;
            // The window is half open, so a sample on the border of two adjoining windows counts
            // in the later one only.
            if (at < from || at >= to) continue;
            for (int c = 0; c < 2; ++c) {
                const double v = piece.stereo[2 * i + c];
                sum += v * v;
            }
            count += 2;
        }
    }
    // No samples in the window means silence, not a division by zero.
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

ArenaHeaderCopy shrink_program_block(Dos& dos) {
    ArenaHeaderCopy arena;
    dos.resize_memory(dos.psp_segment(), shrunk_program_paragraphs);
    // DOS keeps a block's control header one paragraph before it, with the size in paragraphs as a
    // little-endian word at offset 3. The next header is at header + 1 + size, which is PSP +
    // size: with the PSP at 1000h and 11,601 (2D51h) paragraphs, at 3D51h.
    const auto own_block = static_cast<std::uint16_t>(dos.psp_segment() - 1);
    const auto size = static_cast<std::uint16_t>(dos.read_memory(own_block, 3) |
                                                 dos.read_memory(own_block, 4) << 8);
    arena.next_block_segment = static_cast<std::uint16_t>(dos.psp_segment() + size);
    dos.read_memory(arena.next_block_segment, 0, arena.saved_arena_header);
    return arena;
}

// Each object goes before those it was built on. The PC must also go before the scratch folder,
// which as the last member is destroyed first.
void MusicTest::TearDown() {
    intro_.reset();
    questions_.reset();
    playback_.reset();
    snapshot_.reset();
    screen_.reset();
    pc_.reset();
}

void MusicTest::start(std::string_view script_text) {
    const host::Script script = host::parse_script(script_text);
    // The old PC was built on the old host, so it goes before that host is replaced.
    pc_.reset();
    script_host_ = std::make_unique<host::ScriptedHost>(script);
    host_ = std::make_unique<SoundWatchingHost>(*script_host_);
    pc_ = std::make_unique<Pc>(host::apply_machine_lines(script, apply_machine_setting), *host_);
    screen_ = std::make_unique<Screen>(*pc_, menu_palette_);

    Dos& dos = pc_->dos();
    // The shrink comes before Playback is built, which takes the copied header.
    arena_ = shrink_program_block(dos);

    device_ = SoundDevice{};
    snapshot_ = std::make_unique<PlayerSnapshot>(dos, pc_->goldplay());
    playback_ = std::make_unique<Playback>(device_, pc_->goldplay(), pc_->gus(), *snapshot_,
                                           *screen_, dos, arena_);
    questions_ = std::make_unique<StartupQuestions>(
        pc_->video_bios(), dos, pc_->keyboard(), pc_->gus(), pc_->goldplay(), *snapshot_, device_);
    intro_ =
        std::make_unique<Intro>(*pc_, *screen_, *playback_, pc_->goldplay(), work_buffer_, device_);
}

// Only the script's end is caught; a FatalError passes through to the test.
bool MusicTest::run(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const host::ScriptEnded&) {
        return false;
    }
}

// The UltraSound sets both flags, GoldPlay the music flag alone. Without music no state file is
// written.
void MusicTest::choose(SoundOutput output) {
    device_.music_flag = output == SoundOutput::None ? 0 : 1;
    device_.gus_flag = output == SoundOutput::Gus ? 1 : 0;
    if (output != SoundOutput::None) snapshot_->save_player_snapshot();
}

bool MusicTest::file_exists(const std::string& name) const {
    return std::filesystem::exists(name);
}

ArenaChain MusicTest::arena_chain() {
    return test::arena_chain(pc_->arena());
}

std::string MusicTest::text_row(int row) {
    std::string out;
    for (int column = 0; column < 80; ++column)
        out += static_cast<char>(pc_->vga().character_at(row, column));
    return out;
}

} // namespace zq::test
