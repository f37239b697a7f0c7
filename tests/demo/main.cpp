// zq49-demo checks the hosts and the emulated PC apart from the reader (a fade's emulated
// duration, exact replay, the window's idle cost): in a window, or headless on a script.
//
//   zq49-demo                          in a window
//   zq49-demo --auto-click MS          in a window, with a click at MS ms of emulated time
//   zq49-demo --script FILE --out DIR  on the scripted host; shots, console.txt and audio.wav
//                                      go to DIR
#include "demo.h"
#include "demo_run.h"

#include "host/script.h"
#include "host/scripted_host.h"
#include "host/window_host.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::optional<std::string> script;
    std::optional<std::string> out;
    zq::host::Nanos auto_click_at = zq::host::never;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--script") {
            options.script = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--auto-click") {
            long ms = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), ms);
            if (error != std::errc{} || end != value.data() + value.size() || ms < 0)
                return std::nullopt;
            options.auto_click_at = ms * zq::host::milliseconds;
        } else {
            return std::nullopt;
        }
    }
    if (options.script.has_value() != options.out.has_value()) return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: zq49-demo [--auto-click MS] | --script FILE --out DIR\n");
        return 2;
    }
    try {
        if (options->script) {
            const zq::host::Script script = zq::host::load_script(*options->script);
            zq::host::ScriptedHost host(script, std::filesystem::path(*options->out));
            host.write_as_it_comes();
            const zq::demo::Outcome outcome = zq::demo::run_on(
                host, zq::host::apply_machine_lines(script, zq::apply_machine_setting));
            host.write_console_file();
            host.write_audio_file();
            return outcome.exit_code;
        }
        zq::host::WindowHost host({.auto_click_at = options->auto_click_at});
        return zq::demo::run_on(host, zq::MachineConfig{}).exit_code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq49-demo: %s\n", e.what());
        return 2;
    }
}
