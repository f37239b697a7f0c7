#pragma once
// The window's SDL renderer, made as the user's wish and the machine say (renderer_choice.h):
// with Auto, the software renderer where OpenGL would be a software rasteriser, else the
// accelerated one.
#include "host/renderer_choice.h"

#include <SDL.h>

namespace zq::host {

// Null, with SDL's error set, when no renderer of the kind can be made.
SDL_Renderer* make_renderer(SDL_Window* window, RendererWish wish);

} // namespace zq::host
