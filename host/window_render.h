#pragma once
// The window's picture: an SDL window and renderer that show the emulated display on a 4:3
// screen at any window size, sharply scaled, in a window or full screen. Opening it starts SDL;
// closing it ends SDL, so it is the first part of the window host to come and the last to go.
#include "host/geometry.h"
#include "host/host.h"
#include "host/renderer_choice.h"
#include "host/sdl_video.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zq::host {

class WindowScreen {
  public:
    // Throws NoDisplay when there is no display to open the window on, std::runtime_error when
    // the window cannot be made.
    WindowScreen(const std::string& title, std::filesystem::path capture_folder,
                 RendererWish renderer);

    // Shown at once, and kept for redraws and captures.
    void show(const Frame& frame);
    // Draws the picture on show again, for a window that changed size or lost its contents.
    void redraw();
    // Full screen through the window manager, or, without one, the window itself made as large as
    // the screen and put over it.
    void toggle_full_screen();
    // The picture on show as the next free capture/zq49-NNNN.png; reports on standard error.
    void save_capture();

    SDL_Window* window() const { return window_.get(); }
    // Where the 4:3 screen lies in the window, in the window's coordinates.
    Rect area() const;

  private:
    struct Destroy {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    template <class T>
    using Owned = std::unique_ptr<T, Destroy>;

    void fill_picture();
    void cover_the_screen(bool cover);

    std::filesystem::path capture_folder_;
    // Made in this order and undone in reverse: SDL, the window, the renderer, the textures.
    SdlVideo video_;
    Owned<SDL_Window> window_;
    Owned<SDL_Renderer> renderer_;
    Owned<SDL_Texture> picture_;   // the frame, one texel a pixel
    Owned<SDL_Texture> prescaled_; // the frame blown up by whole factors
    Point picture_size_;
    Point prescaled_size_;
    bool render_targets_ = false;
    bool covering_ = false; // full screen by hand, without a window manager
    Rect windowed_;         // where the window was before it covered the screen

    Frame frame_;
    bool have_frame_ = false;
};

} // namespace zq::host
