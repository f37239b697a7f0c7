#pragma once
// The page's picture: each frame's palette indexes as RGBA on the frame canvas at the frame's
// own size; the page scales it onto the visible canvas as the window does (whole factors with
// nearest pixels, then one smooth step), and redraws it when the page changes size.
#include "host/host.h"

#include <cstdint>
#include <vector>

namespace zq::host {

class WebScreen {
  public:
    void show(const Frame& frame);

  private:
    std::vector<std::uint32_t> rgba_; // kept, so that a frame costs no allocation
};

} // namespace zq::host
