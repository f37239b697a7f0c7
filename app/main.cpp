// ZQ#49.EXE: the reader of the issue it was built with, in a window, on the emulated PC.
#include "app/run_reader.h"
#include "host/renderer_choice.h"
#include "host/window_host.h"
#include "platform/pc.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::string_view renderer_flag = "--renderer=";

// Differs from the original: one option, for the window and not the program, which still
// takes none: --renderer=auto|software|accelerated.
std::optional<zq::host::WindowOptions> window_options(int argc, char** argv) {
    zq::host::WindowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(renderer_flag)) return std::nullopt;
        options.renderer = zq::host::parse_renderer_wish(arg.substr(renderer_flag.size()));
        if (!options.renderer) return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = window_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: ZQ#49.EXE [--renderer=auto|software|accelerated]\n");
        return 2;
    }
    std::unique_ptr<zq::host::WindowHost> host;
    try {
        host = std::make_unique<zq::host::WindowHost>(*options);
    } catch (const zq::host::NoDisplay& error) {
        // Before the first question: without a window nobody could answer it.
        std::fprintf(stderr, "ZQ#49.EXE: %s\n", error.what());
        return 1;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "ZQ#49.EXE: %s\n", error.what());
        return 2;
    }
    zq::Pc pc(zq::MachineConfig{}, *host);
    return zq::run_reader(pc, zq::compiled_issue()).exit_code;
}
