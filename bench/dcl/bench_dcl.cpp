// Implode and explode throughput (bytes of uncompressed data per second) and compressed size, on
// three inputs shaped like an issue's content, in both literal modes at the 4,096-byte dictionary.
#include "bench/dcl/sample_inputs.h"
#include "dcl/explode.h"
#include "dcl/implode.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>

namespace zq::bench {
namespace {

// A generator is stored instead of the data, so nothing is built before main asks for it.
struct Input {
    const char* name;
    Bytes (*make)();
};
constexpr Input inputs[] = {
    {"text", &article_text},
    {"pcx", &pcx_picture},
    {"module", &module_file},
};

struct Mode {
    const char* name;
    dcl::LiteralMode mode;
};
constexpr Mode modes[] = {{"binary", dcl::LiteralMode::Binary}, {"ascii", dcl::LiteralMode::Ascii}};

// Speed is counted in uncompressed bytes for both directions, so implode and explode figures can
// be compared. The ratio is the compressed share: 250 bytes from 1,000 give 25.
void report_size(benchmark::State& state, const Bytes& data, const Bytes& stream) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["input"] = static_cast<double>(data.size());
    state.counters["compressed"] = static_cast<double>(stream.size());
    state.counters["ratio%"] =
        100.0 * static_cast<double>(stream.size()) / static_cast<double>(data.size());
}

// The decoder's reader over a stream in memory.
struct StreamReader {
    // Held by reference, so the stream must outlive the reader.
    const Bytes& stream;
    std::size_t at = 0;

    std::size_t operator()(std::span<std::uint8_t> buffer) {
        // Capping at what is left makes the last read short and later ones 0. A 5,000-byte stream
        // read through a 2,048-byte buffer gives 2,048, 2,048, 904 and then 0.
        const std::size_t count = std::min(buffer.size(), stream.size() - at);
        std::memcpy(buffer.data(), stream.data() + at, count);
        at += count;
        return count;
    }
};

void implode_benchmark(benchmark::State& state, const Bytes& data, dcl::LiteralMode mode) {
    // Declared outside the loop so that the last pass's result is still there for the size report.
    Bytes stream;
    for (auto _ : state) {
        stream = dcl::implode(data, {.mode = mode, .dictionary = 4096});
        benchmark::DoNotOptimize(stream.data());
    }
    report_size(state, data, stream);
}

void explode_benchmark(benchmark::State& state, const Bytes& data, dcl::LiteralMode mode) {
    // Compression, the workspace and the output buffer are all set up before the loop, so only
    // decoding is timed.
    const Bytes stream = dcl::implode(data, {.mode = mode, .dictionary = 4096});
    const auto work = std::make_unique<dcl::ExplodeWorkspace>();
    Bytes output(data.size());
    for (auto _ : state) {
        // The reader remembers its position, so each pass needs a new one to start at the first
        // byte.
        StreamReader read{stream};
        std::size_t written = 0;
        auto write = [&](std::span<const std::uint8_t> chunk) {
            // Written never exceeds the output's size, so the subtraction cannot wrap; a chunk
            // that would overrun the buffer is refused before the copy.
            if (chunk.size() > output.size() - written) return false;
            std::memcpy(output.data() + written, chunk.data(), chunk.size());
            written += chunk.size();
            return true;
        };
        // A decode that ends without an error but with too few bytes also counts as a failure. The
        // contents are not compared here.
        if (dcl::explode(read, write, *work) != dcl::ExplodeError::None || written != data.size())
            state.SkipWithError("the stream did not decode");
        benchmark::DoNotOptimize(output.data());
    }
    report_size(state, data, stream);
}

// Implode at every level on about 18 MB of each kind: MB/s, the kept stream's size and the heap
// that the encoder holds at its peak (sampled whenever a block's bytes come out).
std::size_t heap_in_use() {
    // These glibc figures cover the whole process, so a caller has to subtract a reading taken
    // beforehand.
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks are mapped on their own
}

struct LevelInput {
    const char* name;
    Bytes (*make)(std::size_t size);
    std::optional<Bytes> data; // made on first use, so that a filter that skips it costs nothing
};

// One Imploder in Auto mode feeds two sinks, one for each literal mode. The sinks count bytes and
// store none, which keeps the output itself out of the heap figure.
void implode_level_benchmark(benchmark::State& state, LevelInput& input, unsigned level) {
    if (!input.data) input.data = input.make(large_input_size);
    const Bytes& data = *input.data;
    std::size_t sizes[2] = {};
    std::size_t kept = 0;
    std::size_t peak_heap = 0;
    for (auto _ : state) {
        // Taken after the input exists and before the encoder is built, so the input's own memory
        // is not counted.
        const std::size_t heap_before = heap_in_use();
        // The sizes restart with each pass, while the peak carries on and ends as the highest of
        // all passes.
        sizes[0] = sizes[1] = 0;
        auto counter = [&](std::size_t& size) {
            return [&](std::span<const std::uint8_t> bytes) {
                size += bytes.size();
                peak_heap = std::max(peak_heap, heap_in_use() - heap_before);
            };
        };
        auto binary = counter(sizes[0]);
        auto ascii = counter(sizes[1]);
        dcl::Imploder imploder({.mode = dcl::LiteralMode::Auto, .level = level}, binary, ascii);
        imploder.write(data);
        imploder.finish();
        benchmark::DoNotOptimize(sizes);
        // Asked after finish(), when both totals are complete. Slot 0 holds the binary size and
        // slot 1 the ASCII size.
        kept = sizes[imploder.smaller() == dcl::LiteralMode::Ascii ? 1 : 0];
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["compressed"] = static_cast<double>(kept);
    state.counters["ratio%"] = 100.0 * static_cast<double>(kept) / static_cast<double>(data.size());
    // Decimal megabytes: 2,500,000 bytes show as 2.5.
    state.counters["heap_MB"] = static_cast<double>(peak_heap) / 1e6;
}

void register_level_benchmarks() {
    // Static because the registered lambdas keep references to these cases and run after this
    // function has returned. All levels of a kind share one case, so its input is made once.
    static LevelInput cases[] = {
        {"text", &large_text, {}},
        {"pcx", &large_pcx, {}},
        {"module", &large_module, {}},
    };
    for (auto& input : cases)
        for (unsigned level = dcl::fastest_level; level <= dcl::smallest_level; ++level)
            benchmark::RegisterBenchmark(
                ("implode_level/" + std::string(input.name) + "/" + std::to_string(level)).c_str(),
                [&input, level](benchmark::State& state) {
                    implode_level_benchmark(state, input, level);
                })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
}

// Explode at whole size: about 18 MB of output of each kind, decoded the way zq49 explode does,
// each chunk passed on through a reused 1 MiB buffer, so that the figure is the decoder's own.
struct LargeExplodeCase {
    const char* name;
    Bytes (*make)(std::size_t size);
    dcl::LiteralMode mode;
    std::optional<Bytes> data; // made on first use, so that a filter that skips it costs nothing
    std::optional<Bytes> stream;
};

void large_explode_benchmark(benchmark::State& state, LargeExplodeCase& input) {
    // The library may call this function several times while it settles the iteration count. A
    // stream already present means the costly preparation is done and can be skipped.
    if (!input.stream) {
        input.data = input.make(large_input_size);
        input.stream = dcl::implode(*input.data, {.mode = input.mode, .dictionary = 4096});
        // The full contents are compared here, outside the timing; the timed loop then checks only
        // the error code and the total length.
        if (dcl::explode(*input.stream).bytes != *input.data) {
            state.SkipWithError("the stream does not decode to its input");
            return;
        }
    }
    const Bytes& stream = *input.stream;
    const auto work = std::make_unique<dcl::ExplodeWorkspace>();
    Bytes buffer(1 << 20);
    for (auto _ : state) {
        StreamReader read{stream};
        std::size_t buffered = 0;
        std::size_t written = 0;
        auto write = [&](std::span<const std::uint8_t> chunk) {
            // Starts again at the front when a chunk does not fit, overwriting older output. With
            // 1,046,528 of the 1,048,576 bytes used, 2,048 remain, so a 4,096-byte chunk goes to
            // offset 0. This relies on no chunk being larger than the whole buffer.
            if (chunk.size() > buffer.size() - buffered) buffered = 0;
            std::memcpy(buffer.data() + buffered, chunk.data(), chunk.size());
            buffered += chunk.size();
            // Kept apart from buffered, which falls back to 0 and so cannot give the total.
            written += chunk.size();
            return true;
        };
        if (dcl::explode(read, write, *work) != dcl::ExplodeError::None ||
            written != input.data->size())
            state.SkipWithError("the stream did not decode");
        benchmark::DoNotOptimize(buffer.data());
    }
    report_size(state, *input.data, stream);
}

void register_large_explode_benchmarks() {
    static LargeExplodeCase cases[] = {
        {"text", &large_text, dcl::LiteralMode::Ascii, {}, {}},
        {"text", &large_text, dcl::LiteralMode::Binary, {}, {}},
        {"pcx", &large_pcx, dcl::LiteralMode::Binary, {}, {}},
        {"module", &large_module, dcl::LiteralMode::Binary, {}, {}},
    };
    for (auto& input : cases) {
        // The mode is part of the name because text is registered twice, as
        // "explode/18MB/text/ascii" and "explode/18MB/text/binary".
        const char* mode = input.mode == dcl::LiteralMode::Ascii ? "ascii" : "binary";
        benchmark::RegisterBenchmark(
            ("explode/18MB/" + std::string(input.name) + "/" + mode).c_str(),
            [&input](benchmark::State& state) { large_explode_benchmark(state, input); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
}

} // namespace
} // namespace zq::bench

int main(int argc, char** argv) {
    using namespace zq::bench;
    register_level_benchmarks();
    static std::vector<Bytes> made; // the inputs outlive the registered benchmarks
    // Built at every start, whatever the filter selects, unlike the large inputs. The order
    // follows inputs, so the same i finds both a name and its data below.
    for (const auto& input : inputs) made.push_back(input.make());
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        for (const auto& mode : modes) {
            const std::string suffix = std::string(inputs[i].name) + "/" + mode.name;
            benchmark::RegisterBenchmark(("implode/" + suffix).c_str(), implode_benchmark, made[i],
                                         mode.mode)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("explode/" + suffix).c_str(), explode_benchmark, made[i],
                                         mode.mode)
                ->Unit(benchmark::kMicrosecond);
        }
    register_large_explode_benchmarks();
    // Initialize removes the options it knows from argc and argv, so it must run before the check
    // that rejects whatever is left.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
