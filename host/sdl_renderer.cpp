#include "host/sdl_renderer.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace zq::host {

namespace {

// Without one of these there is no GPU for OpenGL to run on, and asking OpenGL would only load
// the rasteriser (and its LLVM) to hear it say so.
constexpr std::array<const char*, 2> gpu_devices = {"/dev/dri", "/dev/nvidiactl"};

bool gpu_present() {
    for (const char* device : gpu_devices) {
        std::error_code error;
        if (std::filesystem::exists(device, error)) return true;
    }
    return false;
}

SDL_Renderer* software_renderer(SDL_Window* window) {
    // Else SDL puts the window's own surface on an OpenGL texture, and the stack that this
    // renderer is there to avoid comes back underneath it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// GL_RENDERER of the context that the renderer just made current; empty for a renderer that is
// not OpenGL's.
std::string gl_renderer_name() {
    constexpr unsigned gl_renderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    if (!SDL_GL_GetCurrentContext()) return {};
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(gl_renderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

} // namespace

SDL_Renderer* make_renderer(SDL_Window* window, RendererWish wish) {
    if (wish == RendererWish::Software || (wish == RendererWish::Auto && !gpu_present()))
        return software_renderer(window);
    SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (wish == RendererWish::Accelerated) return accelerated;
    if (!accelerated) return software_renderer(window);
    if (!software_rasteriser(gl_renderer_name())) return accelerated;
    SDL_DestroyRenderer(accelerated);
    return software_renderer(window);
}

} // namespace zq::host
