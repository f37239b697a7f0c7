// What the CRC-32 checks add to the reader's work on the issue it is built with: the check over
// the bytes that start-up decodes (the two modules, the background, the intro picture and the
// title picture; without music, the last three), and over the largest picture, each fed in the
// decoder's 4,096-byte chunks as the reader feeds it. For scale, decoding that picture's stream.
#include "archive/stream_item.h"
#include "common/stream_check.h"
#include "dcl/explode.h"
#include "issue/builder/loaded_issue.h"
#include "issue/builder/program_file.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace zq;

struct Issue {
    LoadedIssue tables;
    ProgramFile program;
    std::vector<Bytes> start_up;       // with music
    std::vector<Bytes> start_up_quiet; // without
    Bytes largest_picture;
    std::span<const std::uint8_t> largest_picture_stream;

    Issue()
        : tables(load_issue_json(std::string(ZQ49_PROGRAM_FOLDER) + "/issue.json")),
          program(std::string(ZQ49_PROGRAM_FOLDER) + "/ZQ#49.EXE", tables.data()) {
        const IssueData issue = tables.data();
        for (const BlobIndex b : {intro_module_blob, main_module_blob, background_blob,
                                  intro_picture_blob, title_picture_blob}) {
            start_up.push_back(whole(blob_stream(issue, b)));
            if (b != intro_module_blob && b != main_module_blob)
                start_up_quiet.push_back(start_up.back());
        }
        for (std::size_t i = 0; i < issue.menu.size(); ++i) {
            if (issue.menu[i].item_kind() != ItemKind::Picture) continue;
            Bytes picture = whole(row_stream(issue, i));
            if (picture.size() <= largest_picture.size()) continue;
            largest_picture = std::move(picture);
            largest_picture_stream = program.from(issue.menu[i].offset());
        }
    }

    Bytes whole(const StreamItem& item) const {
        CheckedStream stream = program.stream(item);
        if (stream.damage) throw std::runtime_error(*stream.damage);
        return std::move(stream.bytes);
    }
};

const Issue& issue() {
    static const Issue built;
    return built;
}

// The reader's check of one stream: chunk by chunk, then the comparison.
bool check(const Bytes& bytes, const StreamCheck& expected) {
    StreamChecker checker;
    for (std::size_t at = 0; at < bytes.size(); at += dcl::explode_chunk_size)
        checker.add(std::span(bytes).subspan(
            at, std::min<std::size_t>(dcl::explode_chunk_size, bytes.size() - at)));
    return !checker.fault(expected);
}

void check_all(benchmark::State& state, const std::vector<Bytes>& streams) {
    std::vector<StreamCheck> expected;
    std::size_t bytes = 0;
    for (const Bytes& s : streams) {
        expected.push_back(stream_check_of(s));
        bytes += s.size();
    }
    for (auto _ : state)
        for (std::size_t i = 0; i < streams.size(); ++i)
            benchmark::DoNotOptimize(check(streams[i], expected[i]));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void CheckStartUpWithMusic(benchmark::State& state) {
    check_all(state, issue().start_up);
}
BENCHMARK(CheckStartUpWithMusic)->Unit(benchmark::kMicrosecond);

void CheckStartUpWithoutMusic(benchmark::State& state) {
    check_all(state, issue().start_up_quiet);
}
BENCHMARK(CheckStartUpWithoutMusic)->Unit(benchmark::kMicrosecond);

void CheckLargestPicture(benchmark::State& state) {
    check_all(state, {issue().largest_picture});
}
BENCHMARK(CheckLargestPicture)->Unit(benchmark::kMicrosecond);

void DecodeLargestPicture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dcl::explode(issue().largest_picture_stream));
    state.counters["bytes"] = static_cast<double>(issue().largest_picture.size());
}
BENCHMARK(DecodeLargestPicture)->Unit(benchmark::kMicrosecond);

} // namespace
