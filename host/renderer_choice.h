#pragma once
// Which of SDL's renderers draws the window. A GPU's OpenGL driver makes the accelerated renderer
// cheap; Mesa's software rasterisers (on every machine without a GPU, and on X servers such as
// Xvfb) make it cost most of the process: their LLVM, a worker thread per core and every pixel
// shaded on the CPU. SDL's own software renderer does the same work with plain copies.
//
// The user may force either: ZQ49_RENDERER=software|accelerated|auto in the environment, or
// --renderer=... on the command line, which wins.
#include <optional>
#include <string_view>

namespace zq::host {

enum class RendererWish : unsigned char { Auto, Software, Accelerated };

// "auto", "software", "accelerated"; nullopt for anything else.
std::optional<RendererWish> parse_renderer_wish(std::string_view name);

// The flag's wish if there is one, else the environment's; throws std::runtime_error naming
// ZQ49_RENDERER when its value is none of the three.
RendererWish renderer_wish(std::optional<RendererWish> flag, const char* environment_value);

// Whether an OpenGL renderer string (GL_RENDERER) names one of Mesa's software rasterisers.
bool software_rasteriser(std::string_view gl_renderer);

} // namespace zq::host
