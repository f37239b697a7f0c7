// Writes bench_dcl's whole-size inputs as files, for whole-process measurements (bench/measure.sh):
//
//     build/dcl_sample_files FOLDER [MEGABYTES]
//
// makes FOLDER/text.bin, FOLDER/pcx.bin and FOLDER/module.bin, MEGABYTES (default 18) each.
#include "bench/dcl/sample_inputs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Kind {
    const char* file;
    // A function pointer carries no default arguments, so the caller has to pass the size.
    zq::bench::Bytes (*make)(std::size_t size);
};
constexpr Kind kinds[] = {
    {"text.bin", &zq::bench::large_text},
    {"pcx.bin", &zq::bench::large_pcx},
    {"module.bin", &zq::bench::large_module},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: dcl_sample_files FOLDER [MEGABYTES]\n");
        return 2;
    }
    const long megabytes = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 18;
    // strtol gives 0 for text that doesn't begin with a number, so this check refuses that too.
    if (megabytes <= 0 || megabytes > 2000) {
        std::fprintf(stderr, "dcl_sample_files: MEGABYTES must be 1 to 2000\n");
        return 2;
    }
    // Each input is built, written and freed before the next, so only one is in memory at a time.
    for (const auto& kind : kinds) {
        const auto bytes = kind.make(static_cast<std::size_t>(megabytes) * 1'000'000);
        const std::string path = std::string(argv[1]) + "/" + kind.file;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in its failed state, so this one test after the
        // flush covers all three. Files finished earlier stay in place.
        if (!out.flush()) {
            std::fprintf(stderr, "dcl_sample_files: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
