// Which renderer the window asks SDL for: the user's wish, and what an OpenGL driver says it is.
#include "host/renderer_choice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq::host {
namespace {

// An explicit flag settles the matter, even when it says Auto, and the environment is then not
// judged at all: an unknown name there does no harm. Without a flag, an unset and an empty
// variable both mean Auto.
TEST(RendererChoice, TheFlagWinsOverTheEnvironment) {
    using W = RendererWish;
    struct Case {
        std::optional<W> flag;
        const char* environment;
        W chosen;
    };
    for (const Case& c :
         {Case{std::nullopt, nullptr, W::Auto}, Case{std::nullopt, "", W::Auto},
          Case{std::nullopt, "software", W::Software},
          Case{std::nullopt, "accelerated", W::Accelerated},
          Case{W::Accelerated, "software", W::Accelerated}, Case{W::Auto, "software", W::Auto},
          Case{W::Software, "no such renderer", W::Software}}) {
        // An unset variable is a null pointer, so the trace gets words in its place.
        SCOPED_TRACE(c.environment ? c.environment : "(unset)");
        EXPECT_EQ(renderer_wish(c.flag, c.environment), c.chosen);
    }
    // Names match exactly: a capital or a trailing space is enough to refuse one. The parser
    // reports that with an empty result, and renderer_wish turns it into an exception.
    for (const char* wrong : {"Software", "gpu", "software "}) {
        EXPECT_FALSE(parse_renderer_wish(wrong)) << wrong;
        EXPECT_THROW(renderer_wish(std::nullopt, wrong), std::runtime_error) << wrong;
    }
}

// GL_RENDERER as Mesa's rasterisers and some GPU drivers give it.
TEST(RendererChoice, KnowsMesasSoftwareRasterisers) {
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    // "LLVM" alone proves nothing, as the AMD hardware driver names it too; it takes "llvmpipe".
    // An empty name counts as hardware.
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"softpipe", true},
             Case{"Software Rasterizer", true},
             Case{"Mesa DRI swrast", true},
             Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
             Case{"", false},
         }) {
        EXPECT_EQ(software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
    }
}

} // namespace
} // namespace zq::host
