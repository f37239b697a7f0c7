#include "host/window_host.h"

#include "host/geometry.h"
#include "host/pace_clock.h"
#include "host/png_file.h"
#include "host/release_gate.h"
#include "host/sdl_keys.h"
#include "host/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace zq::host {

namespace {

// Emulated time may run ahead of the real clock by this much before the host sleeps.
constexpr Nanos pace_slack = milliseconds;
// Events are gathered at this real-time grain while the program computes.
constexpr Nanos gather_grain = 4 * milliseconds;
constexpr Nanos auto_click_hold = 100 * milliseconds;

Nanos real_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void sdl_failure(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

struct Stamped {
    Nanos at;
    InputEvent event;
};

std::optional<MouseButton> mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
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

struct WindowHost::Impl {
    explicit Impl(WindowOptions options);
    ~Impl();

    void open_window();
    void close_all();
    void gather(Nanos stamp);
    void gather_now_and_then(Nanos stamp);
    void handle(const SDL_Event& event, Nanos stamp);
    void handle_key(const SDL_KeyboardEvent& key, Nanos stamp);
    void push(Nanos at, const InputEvent& event);
    void move_pointer_to(Point window_point, Nanos stamp);
    void sleep_until_real(Nanos real_target, Nanos stamp);
    void show(const Frame& frame);
    void render();
    void toggle_full_screen();
    void save_capture();

    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;   // the frame, one texel a pixel
    SDL_Texture* prescaled = nullptr; // the frame blown up by whole factors
    Point picture_size;
    Point prescaled_size;
    bool render_targets = false;

    Frame frame; // the picture on show, kept for redraws and captures
    bool have_frame = false;

    PaceClock clock;
    Nanos last_gather = 0;
    std::deque<Stamped> queue; // in time order
    HalfPixels pointer{-1, -1};
    std::optional<Point> warped_to;
    std::bitset<128> swallowed; // make codes whose press the host kept for itself
    ReleaseGate release_gate{ReleaseGate::Holds::KeysAndButtons};

    std::optional<WindowAudio> audio; // closes before SDL ends
};

WindowHost::Impl::Impl(WindowOptions opts) : options(std::move(opts)) {
    try {
        open_window();
    } catch (...) {
        close_all();
        throw;
    }
    if (options.auto_click_at != never) {
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.x2 = half_pixel_width / 2;
        move.y2 = half_pixel_height / 2;
        push(options.auto_click_at, move);
        InputEvent press;
        press.kind = InputEvent::Kind::Button;
        press.down = true;
        push(options.auto_click_at, press);
        press.down = false;
        push(options.auto_click_at + auto_click_hold, press);
    }
}

void WindowHost::Impl::open_window() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        sdl_failure("cannot start SDL video");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const Point size = initial_window_size();
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) sdl_failure("cannot open the window");
    SDL_SetWindowMinimumSize(window, logical_width / 2, logical_height / 2);
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) sdl_failure("cannot draw in the window");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        render_targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    SDL_ShowCursor(SDL_DISABLE);
    render();
}

WindowHost::Impl::~Impl() {
    audio.reset();
    close_all();
}

void WindowHost::Impl::close_all() {
    if (prescaled) SDL_DestroyTexture(prescaled);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    prescaled = picture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

void WindowHost::Impl::push(Nanos at, const InputEvent& event) {
    // Stamps only grow, except for the test's click, planned ahead: keep the queue in order.
    auto it = queue.end();
    while (it != queue.begin() && std::prev(it)->at > at) --it;
    queue.insert(it, {at, event});
}

void WindowHost::Impl::gather(Nanos stamp) {
    last_gather = real_now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, stamp);
}

void WindowHost::Impl::gather_now_and_then(Nanos stamp) {
    if (real_now() - last_gather >= gather_grain) gather(stamp);
}

void WindowHost::Impl::move_pointer_to(Point window_point, Nanos stamp) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const HalfPixels at = to_half_pixels(screen_area(w, h), window_point);
    if (at == pointer) return;
    pointer = at;
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x2 = at.x2;
    move.y2 = at.y2;
    push(stamp, move);
}

void WindowHost::Impl::handle(const SDL_Event& event, Nanos stamp) {
    switch (event.type) {
    case SDL_QUIT: {
        InputEvent close;
        close.kind = InputEvent::Kind::Close;
        push(stamp, close);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            push(stamp, close);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            render();
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        render();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handle_key(event.key, stamp);
        break;
    case SDL_MOUSEMOTION: {
        const Point at{event.motion.x, event.motion.y};
        // The motion that our own warp caused: the driver already knows the position.
        if (warped_to && *warped_to == at) {
            warped_to.reset();
            break;
        }
        warped_to.reset();
        move_pointer_to(at, stamp);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = mouse_button(event.button.button);
        if (!button) break;
        move_pointer_to({event.button.x, event.button.y}, stamp);
        InputEvent press;
        press.kind = InputEvent::Kind::Button;
        press.down = event.type == SDL_MOUSEBUTTONDOWN;
        press.button = *button;
        press.x2 = pointer.x2;
        press.y2 = pointer.y2;
        push(stamp, press);
        break;
    }
    default:
        break;
    }
}

void WindowHost::Impl::handle_key(const SDL_KeyboardEvent& key, Nanos stamp) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    const auto mods = static_cast<SDL_Keymod>(key.keysym.mod);
    const std::uint8_t scan = set1_scan(code);
    if (down && (mods & KMOD_ALT) &&
        (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
        if (!key.repeat) toggle_full_screen();
        swallowed.set(scan);
        return;
    }
    if (down && (mods & KMOD_CTRL) && code == SDL_SCANCODE_F5) {
        if (!key.repeat) save_capture();
        swallowed.set(scan);
        return;
    }
    if (scan == 0) return;
    if (!down && swallowed.test(scan)) {
        swallowed.reset(scan);
        return;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.down = down;
    event.scan = scan;
    event.ascii = down ? press_character(code, scan, mods) : 0;
    push(stamp, event);
}

void WindowHost::Impl::toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    render();
}

void WindowHost::Impl::save_capture() {
    if (!have_frame) return;
    try {
        std::filesystem::create_directories(options.capture_folder);
        for (int n = 1; n <= 9999; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "zq49-%04d.png", n);
            const auto path = options.capture_folder / name;
            if (std::filesystem::exists(path)) continue;
            write_png(path, frame);
            std::fprintf(stderr, "zq49: saved %s\n", path.string().c_str());
            return;
        }
        std::fprintf(stderr, "zq49: %s is full\n", options.capture_folder.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq49: %s\n", e.what());
    }
}

// Sleeps until a real time, gathering the input that arrives meanwhile.
void WindowHost::Impl::sleep_until_real(Nanos real_target, Nanos stamp) {
    for (;;) {
        const Nanos left = real_target - real_now();
        if (left <= 0) break;
        if (left < milliseconds) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            break;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left / milliseconds)))
            handle(event, stamp);
    }
    last_gather = real_now();
}

void WindowHost::Impl::show(const Frame& shown) {
    frame = shown;
    have_frame = true;
    const Point size{frame.width, frame.height};
    if (!picture || size != picture_size) {
        if (picture) SDL_DestroyTexture(picture);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    size.x, size.y);
        if (!picture) sdl_failure("cannot make the picture's texture");
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
        picture_size = size;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &texels, &pitch) != 0)
        sdl_failure("cannot fill the picture");
    std::array<std::uint32_t, 256> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const auto* c = &frame.colours[3 * i];
        argb[i] = 0xFF000000u | std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
    }
    const std::size_t expected =
        static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    for (int y = 0; y < size.y; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(texels) + y * pitch);
        for (int x = 0; x < size.x; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size.x + x;
            row[x] = i < frame.pixels.size() && frame.pixels.size() == expected
                         ? argb[frame.pixels[i]]
                         : 0xFF000000u;
        }
    }
    SDL_UnlockTexture(picture);
    render();
}

void WindowHost::Impl::render() {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (have_frame && picture && !frame.blank) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const Rect area = screen_area(w, h);
        const SDL_Rect target{area.x, area.y, area.w, area.h};
        const Prescale factor = prescale_for(picture_size.x, picture_size.y, area);
        const Point blown{picture_size.x * factor.x, picture_size.y * factor.y};
        const bool exact = blown.x == area.w && blown.y == area.h;
        // Whole factors with nearest texels, then one gentle filtered step to the area's size:
        // crisp, and without uneven pixel widths.
        if (!exact && render_targets && blown.x <= 8192 && blown.y <= 8192) {
            if (!prescaled || blown != prescaled_size) {
                if (prescaled) SDL_DestroyTexture(prescaled);
                prescaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, blown.x, blown.y);
                if (prescaled) SDL_SetTextureScaleMode(prescaled, SDL_ScaleModeLinear);
                prescaled_size = blown;
            }
        }
        if (!exact && prescaled && blown == prescaled_size &&
            SDL_SetRenderTarget(renderer, prescaled) == 0) {
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, prescaled, nullptr, &target);
        } else {
            SDL_RenderCopy(renderer, picture, nullptr, &target);
        }
    }
    SDL_RenderPresent(renderer);
}

// The sound device opens with the window: by the time music starts it is already playing, so
// the first notes are neither late nor piled up while the device gets going.
WindowHost::WindowHost(WindowOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    impl_->audio.emplace();
}

WindowHost::~WindowHost() = default;

bool WindowHost::poll_input(Nanos now, InputEvent& event) {
    Impl& im = *impl_;
    auto& q = im.queue;
    if (q.empty() || q.front().at > now) im.gather(now);
    if (q.empty() || q.front().at > now) return false;
    const InputEvent& next = q.front().event;
    if (!im.release_gate.admit(next, now)) return false;
    event = next;
    q.pop_front();
    return true;
}

Nanos WindowHost::wait(Nanos now, Nanos deadline) {
    Impl& im = *impl_;
    im.gather(now);
    im.clock.follow(now, real_now());
    for (;;) {
        if (!im.queue.empty() && im.queue.front().at <= now) return now;
        // A planned event (the test's click) is due before the deadline: wait for it instead.
        const Nanos until = im.queue.empty() ? deadline : std::min(deadline, im.queue.front().at);
        Nanos timeout_ms = -1;
        if (until != never) {
            const Nanos left = im.clock.real_for(until) - real_now();
            if (left < milliseconds) {
                if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
                im.last_gather = real_now();
                return until;
            }
            timeout_ms = left / milliseconds;
        }
        SDL_Event event;
        const int got = timeout_ms < 0 ? SDL_WaitEvent(&event)
                                       : SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms));
        if (!got) continue;
        // Input arrives at the emulated time that corresponds to the real time of its arrival.
        const Nanos arrived = std::clamp(im.clock.emu_for(real_now()), now, until);
        const auto queued = im.queue.size();
        im.handle(event, arrived);
        if (im.queue.size() > queued) {
            im.gather(arrived);
            return arrived;
        }
    }
}

void WindowHost::pace(Nanos now) {
    Impl& im = *impl_;
    im.gather_now_and_then(now);
    const Nanos real = real_now();
    im.clock.follow(now, real);
    if (im.clock.ahead(now, real) > pace_slack) im.sleep_until_real(im.clock.real_for(now), now);
}

void WindowHost::input_idle(Nanos now) {
    impl_->gather_now_and_then(now);
}

void WindowHost::present(const Frame& frame, Nanos now) {
    // Shown at its own time, not early while the emulated clock runs ahead.
    pace(now);
    impl_->show(frame);
}

// Console text goes to standard output too, so that what the program said last is still there to
// read when the window has closed.
void WindowHost::console(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    if (utf8.find('\n') != std::string_view::npos) std::fflush(stdout);
}

void WindowHost::audio(std::span<const std::int16_t> stereo, Nanos now) {
    impl_->audio->play(stereo, now);
}

void WindowHost::pointer_moved(int x2, int y2) {
    Impl& im = *impl_;
    im.pointer = {x2, y2};
    // Only a pointer that is over the window follows the driver; elsewhere it is the user's.
    if (SDL_GetMouseFocus() != im.window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(im.window, &w, &h);
    const Point at = to_output(screen_area(w, h), {x2, y2});
    im.warped_to = at;
    SDL_WarpMouseInWindow(im.window, at.x, at.y);
}

} // namespace zq::host
