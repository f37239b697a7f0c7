#include "host/window_render.h"

#include "host/png_file.h"
#include "host/sdl_renderer.h"
#include "host/window_manager.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace zq::host {

namespace {

[[noreturn]] void sdl_failure(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// A window of a whole multiple of 640×480 that leaves room on the desktop.
Point initial_window_size() {
    SDL_Rect usable{};
    int factor = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while ((factor + 1) * logical_width <= usable.w * 9 / 10 &&
               (factor + 1) * logical_height <= usable.h * 9 / 10)
            ++factor;
    }
    return {factor * logical_width, factor * logical_height};
}

} // namespace

WindowScreen::WindowScreen(const std::string& title, std::filesystem::path capture_folder,
                           RendererWish renderer)
    : capture_folder_(std::move(capture_folder)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const Point size = initial_window_size();
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) sdl_failure("cannot open the window");
    SDL_SetWindowMinimumSize(window(), logical_width / 2, logical_height / 2);
    renderer_.reset(make_renderer(window(), renderer));
    if (!renderer_) sdl_failure("cannot draw in the window");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        render_targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    SDL_ShowCursor(SDL_DISABLE);
    redraw();
}

Rect WindowScreen::area() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    return screen_area(w, h);
}

void WindowScreen::show(const Frame& shown) {
    frame_ = shown;
    have_frame_ = true;
    const Point size{frame_.width, frame_.height};
    if (!picture_ || size != picture_size_) {
        picture_.reset();
        picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, size.x, size.y));
        if (!picture_) sdl_failure("cannot make the picture's texture");
        SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
        picture_size_ = size;
    }
    fill_picture();
    redraw();
}

void WindowScreen::fill_picture() {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_.get(), nullptr, &texels, &pitch) != 0)
        sdl_failure("cannot fill the picture");
    std::array<std::uint32_t, 256> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const auto* c = &frame_.colours[3 * i];
        argb[i] = 0xFF000000u | std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
    }
    const Point size = picture_size_;
    const std::size_t expected =
        static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    for (int y = 0; y < size.y; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(texels) + y * pitch);
        for (int x = 0; x < size.x; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size.x + x;
            row[x] = i < frame_.pixels.size() && frame_.pixels.size() == expected
                         ? argb[frame_.pixels[i]]
                         : 0xFF000000u;
        }
    }
    SDL_UnlockTexture(picture_.get());
}

void WindowScreen::redraw() {
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (have_frame_ && picture_ && !frame_.blank) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const Rect area = screen_area(w, h);
        const SDL_Rect target{area.x, area.y, area.w, area.h};
        const Prescale factor = prescale_for(picture_size_.x, picture_size_.y, area);
        const Point blown{picture_size_.x * factor.x, picture_size_.y * factor.y};
        const bool exact = blown.x == area.w && blown.y == area.h;
        // Whole factors with nearest texels, then one gentle filtered step to the area's size:
        // crisp, and without uneven pixel widths.
        if (!exact && render_targets_ && blown.x <= 8192 && blown.y <= 8192) {
            if (!prescaled_ || blown != prescaled_size_) {
                prescaled_.reset();
                prescaled_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_TARGET, blown.x, blown.y));
                if (prescaled_) SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
                prescaled_size_ = blown;
            }
        }
        if (!exact && prescaled_ && blown == prescaled_size_ &&
            SDL_SetRenderTarget(renderer, prescaled_.get()) == 0) {
            SDL_RenderCopy(renderer, picture_.get(), nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, prescaled_.get(), nullptr, &target);
        } else {
            SDL_RenderCopy(renderer, picture_.get(), nullptr, &target);
        }
    }
    SDL_RenderPresent(renderer);
}

void WindowScreen::toggle_full_screen() {
    if (covering_ || !window_manager_present(window())) {
        cover_the_screen(!covering_);
    } else {
        const bool full = (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    redraw();
}

// With no manager in between, the X server moves and sizes the window as asked, and SDL learns
// the new size from it: the picture is drawn for the size the window really has.
void WindowScreen::cover_the_screen(bool cover) {
    if (cover) {
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window()), &screen) != 0) return;
        SDL_GetWindowPosition(window(), &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window(), &windowed_.w, &windowed_.h);
        SDL_SetWindowPosition(window(), screen.x, screen.y);
        SDL_SetWindowSize(window(), screen.w, screen.h);
    } else {
        SDL_SetWindowSize(window(), windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window(), windowed_.x, windowed_.y);
    }
    covering_ = cover;
}

void WindowScreen::save_capture() {
    if (!have_frame_) return;
    try {
        std::filesystem::create_directories(capture_folder_);
        for (int n = 1; n <= 9999; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "zq49-%04d.png", n);
            const auto path = capture_folder_ / name;
            if (std::filesystem::exists(path)) continue;
            write_png(path, frame_);
            std::fprintf(stderr, "zq49: saved %s\n", path.string().c_str());
            return;
        }
        std::fprintf(stderr, "zq49: %s is full\n", capture_folder_.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq49: %s\n", e.what());
    }
}

} // namespace zq::host
