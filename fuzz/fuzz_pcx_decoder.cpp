// The picture decoder on arbitrary streams cut into arbitrary chunks, straight into display
// memory: never a step outside the work buffer or the window, whatever the header or the runs.
#include "common/work_buffer.h"
#include "host/null_host.h"
#include "platform/pc.h"
#include "screen/pcx_decoder.h"
#include "screen/screen.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

struct Machine {
    zq::host::NullHost host;
    zq::Pc pc{zq::MachineConfig{}, host};
    zq::Palette menu_palette{};
    zq::Screen screen{pc, menu_palette};
    zq::WorkBuffer work_buffer{};
    zq::PcxDecoder decoder{pc, screen, work_buffer};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto machine = std::make_unique<Machine>();
    Machine& m = *machine;
    m.pc.svga().set_mode();
    m.decoder.reset();
    // Each chunk: a length byte (times 17, at most 4,096), then that many bytes of the stream.
    std::span<const std::uint8_t> input(data, size);
    while (!input.empty()) {
        const std::size_t wanted = std::min<std::size_t>(4096, input[0] * 17u);
        input = input.subspan(1);
        const std::size_t length = std::min(wanted, input.size());
        m.decoder.picture_write(input.first(length));
        input = input.subspan(length);
    }
    const auto palette = m.decoder.picture_palette();
    volatile std::uint8_t sink = palette[0] ^ palette[767];
    (void)sink;
    m.decoder.load_palette();
    if (m.decoder.state().clear_below != 0) m.decoder.clear_rows_below();
    if (m.decoder.state().chunk_length > 4096) std::abort();
    return 0;
}
