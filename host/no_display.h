#pragma once
// The window host found nothing to show a window on: the program cannot be used, so it is not
// started at all.
#include <stdexcept>

namespace zq::host {

struct NoDisplay : std::runtime_error {
    NoDisplay()
        : std::runtime_error("there is no display to open a window on: run it in a desktop "
                             "session, over `ssh -X`, or headless under `xvfb-run`") {}
};

} // namespace zq::host
