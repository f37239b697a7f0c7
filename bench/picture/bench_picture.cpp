// How long the host's processor works for the screens' heavy steps: a whole 640×480 picture
// decoded chunk by chunk into display memory, the background copied from extended memory into the
// five banks, and one 64-step fade of the DAC.
#include "host/null_host.h"
#include "pcx_maker.h"
#include "platform/pc.h"
#include "screen/pcx_decoder.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "xms/xms_store.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zq;

struct Machine {
    host::NullHost host;
    Pc pc{MachineConfig{}, host};
    Palette menu_palette = test::test_palette(5);
    Screen screen{pc, menu_palette};
    Pointer pointer{pc, screen};
    WorkBuffer work_buffer{};
    MenuTable menu{};
    BlobTable blobs{};
    SongLine song{};
    IssueChecks checks{};
    IssueData issue{menu, blobs, 0, menu_palette, song, checks};
    Machine() { pc.svga().set_mode(); }
};

void DecodePictureIntoDisplayMemory(benchmark::State& state) {
    auto m = std::make_unique<Machine>();
    PcxDecoder decoder(m->pc, m->screen, m->work_buffer);
    const auto file = test::make_pcx(test::test_pixels(640 * 480), {}, test::test_palette(1));
    const auto chunks = test::kit_chunks(file);
    for (auto _ : state) {
        decoder.reset();
        for (auto chunk : chunks) decoder.picture_write(chunk);
        benchmark::DoNotOptimize(m->pc.vga().memory().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(DecodePictureIntoDisplayMemory)->Unit(benchmark::kMicrosecond);

void RestoreBackground(benchmark::State& state) {
    auto m = std::make_unique<Machine>();
    XmsStore store(m->pc, m->screen, m->pointer, m->work_buffer, m->issue);
    store.xms_init();
    for (auto _ : state) {
        store.restore_background();
        benchmark::DoNotOptimize(m->pc.vga().memory().data());
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(RestoreBackground)->Unit(benchmark::kMicrosecond);

// 64 steps of 256 entries: 49,152 port writes and the pauses between entries.
void FadeOutAndIn(benchmark::State& state) {
    auto m = std::make_unique<Machine>();
    for (auto _ : state) {
        m->screen.use_menu_palette();
        m->screen.fade_out();
        m->screen.fade_in();
    }
}
BENCHMARK(FadeOutAndIn)->Unit(benchmark::kMillisecond);

} // namespace
