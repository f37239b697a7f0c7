// ZQ#49.EXE: the reader of the issue it was built with, in a window, on the emulated PC.
#include "app/run_reader.h"
#include "host/window_host.h"
#include "platform/pc.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

int main() {
    std::unique_ptr<zq::host::WindowHost> host;
    try {
        host = std::make_unique<zq::host::WindowHost>();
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
