// Implode and explode throughput (bytes of uncompressed data per second) and compressed size, on
// three inputs shaped like an issue's content, in both literal modes at the 4,096-byte dictionary.
#include "bench/dcl/sample_inputs.h"
#include "dcl/explode.h"
#include "dcl/implode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>

namespace zq::bench {
namespace {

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

void report_size(benchmark::State& state, const Bytes& data, const Bytes& stream) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["input"] = static_cast<double>(data.size());
    state.counters["compressed"] = static_cast<double>(stream.size());
    state.counters["ratio%"] =
        100.0 * static_cast<double>(stream.size()) / static_cast<double>(data.size());
}

void implode_benchmark(benchmark::State& state, const Bytes& data, dcl::LiteralMode mode) {
    Bytes stream;
    for (auto _ : state) {
        stream = dcl::implode(data, {.mode = mode, .dictionary = 4096});
        benchmark::DoNotOptimize(stream.data());
    }
    report_size(state, data, stream);
}

void explode_benchmark(benchmark::State& state, const Bytes& data, dcl::LiteralMode mode) {
    const Bytes stream = dcl::implode(data, {.mode = mode, .dictionary = 4096});
    const auto work = std::make_unique<dcl::ExplodeWorkspace>();
    Bytes output(data.size());
    for (auto _ : state) {
        std::size_t read_at = 0;
        std::size_t written = 0;
        auto read = [&](std::span<std::uint8_t> buffer) {
            const std::size_t count = std::min(buffer.size(), stream.size() - read_at);
            std::memcpy(buffer.data(), stream.data() + read_at, count);
            read_at += count;
            return count;
        };
        auto write = [&](std::span<const std::uint8_t> chunk) {
            if (chunk.size() > output.size() - written) return false;
            std::memcpy(output.data() + written, chunk.data(), chunk.size());
            written += chunk.size();
            return true;
        };
        if (dcl::explode(read, write, *work) != dcl::ExplodeError::None || written != data.size())
            state.SkipWithError("the stream did not decode");
        benchmark::DoNotOptimize(output.data());
    }
    report_size(state, data, stream);
}

// Implode at every level on about 18 MB of each kind: MB/s, the kept stream's size and the heap
// that the encoder holds at its peak (sampled whenever a block's bytes come out). Until the big
// input generators land, the inputs are the samples above repeated to size.
constexpr std::size_t level_input_size = 18'000'000;

Bytes repeated_to(const Bytes& sample, std::size_t size) {
    Bytes out;
    out.reserve(size);
    while (out.size() < size)
        out.insert(out.end(), sample.begin(),
                   sample.begin() +
                       static_cast<std::ptrdiff_t>(std::min(sample.size(), size - out.size())));
    return out;
}

std::size_t heap_in_use() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks are mapped on their own
}

void implode_level_benchmark(benchmark::State& state, const Bytes& data, unsigned level) {
    std::size_t sizes[2] = {};
    std::size_t kept = 0;
    std::size_t peak_heap = 0;
    for (auto _ : state) {
        const std::size_t heap_before = heap_in_use();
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
        kept = sizes[imploder.smaller() == dcl::LiteralMode::Ascii ? 1 : 0];
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["compressed"] = static_cast<double>(kept);
    state.counters["ratio%"] = 100.0 * static_cast<double>(kept) / static_cast<double>(data.size());
    state.counters["heap_MB"] = static_cast<double>(peak_heap) / 1e6;
}

void register_level_benchmarks(std::vector<Bytes>& big) {
    for (const auto& input : inputs) big.push_back(repeated_to(input.make(), level_input_size));
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        for (unsigned level = dcl::fastest_level; level <= dcl::smallest_level; ++level)
            benchmark::RegisterBenchmark(
                ("implode_level/" + std::string(inputs[i].name) + "/" + std::to_string(level))
                    .c_str(),
                implode_level_benchmark, big[i], level)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
}

// bench_dcl --write-inputs DIR BYTES: the level benchmark's inputs as files DIR/KIND.bin, for the
// whole-process figures of bench/measure.sh.
int write_level_inputs(const std::string& folder, std::size_t size) {
    for (const auto& input : inputs) {
        const Bytes data = repeated_to(input.make(), size);
        const std::string path = folder + "/" + input.name + ".bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file && std::fwrite(data.data(), 1, data.size(), file) == data.size();
        if (!file || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace
} // namespace zq::bench

int main(int argc, char** argv) {
    using namespace zq::bench;
    if (argc == 4 && std::string(argv[1]) == "--write-inputs")
        return write_level_inputs(argv[2], std::stoull(argv[3]));
    static std::vector<Bytes> big; // the level benchmark's inputs
    register_level_benchmarks(big);
    static std::vector<Bytes> made; // the inputs outlive the registered benchmarks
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
