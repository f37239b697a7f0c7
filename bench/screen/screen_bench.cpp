// What a fade and a background restore cost on the host: both run behind every redraw.
#include "common/work_buffer.h"
#include "data/fonts.h"
#include "host/null_host.h"
#include "platform/pc.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "xms/xms_store.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zq {
namespace {

// Members are built in the order of declaration, and later ones take references to earlier ones:
// the screen needs the machine and the palette, and the store needs nearly everything. Keep that
// order when adding one.
struct Bench {
    host::NullHost host;
    Palette palette{};
    Pc pc{MachineConfig{}, host, text_mode_font};
    Screen screen{pc, palette};
    Pointer pointer{pc, screen};
    std::unique_ptr<WorkBuffer> work_buffer = std::make_unique<WorkBuffer>();
    MenuTable menu{};
    BlobTable blobs{};
    SongLine song{};
    IssueChecks checks{};
    IssueData issue{menu, blobs, 0, palette, song, checks};
    XmsStore store{pc, screen, pointer, *work_buffer, issue};

    Bench() {
        // The remainder keeps each component within the DAC's range of 0 to 63.
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<std::uint8_t>(i % 64);
        pc.svga().choose_card(1);
        screen.set_graphics_mode();
    }
};

void fade_out_and_in(benchmark::State& state) {
    Bench b;
    // The machine is set up before the loop, so only the redraw pair is timed.
    for (auto _ : state) {
        b.screen.begin_redraw();
        b.screen.end_redraw();
    }
}
BENCHMARK(fade_out_and_in)->Unit(benchmark::kMillisecond);

void restore_background(benchmark::State& state) {
    Bench b;
    // The store is initialised once, outside the timed loop.
    b.store.xms_init();
    for (auto _ : state) b.store.restore_background();
}
BENCHMARK(restore_background)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zq

BENCHMARK_MAIN();
