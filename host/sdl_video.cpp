#include "host/sdl_video.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zq::host {

namespace {

constexpr std::array<std::string_view, 3> invisible_drivers = {"offscreen", "dummy", "evdev"};

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SDL_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool named(std::string_view driver, std::string_view list) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (same_name(driver, list.substr(0, comma))) return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

bool invisible(std::string_view driver) {
    for (const auto name : invisible_drivers)
        if (same_name(driver, name)) return true;
    return false;
}

// With neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR no Wayland compositor can be reached, and
// trying anyway only makes libwayland print a warning about XDG_RUNTIME_DIR: SDL is given its
// own order of drivers without that one.
void skip_unreachable_wayland() {
    if (std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR")) return;
    std::string order;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view driver = SDL_GetVideoDriver(i);
        if (same_name(driver, "wayland")) continue;
        if (!order.empty()) order += ',';
        order += driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, order.c_str());
}

} // namespace

SdlVideo::SdlVideo() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool asked_for_one = asked && *asked;
    if (!asked_for_one) skip_unreachable_wayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = SDL_GetError();
        SDL_Quit();
        if (!asked_for_one) throw NoDisplay();
        throw std::runtime_error("cannot start SDL video: " + why);
    }
    // Differs from the original: without a display the program is not started at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && invisible(driver) && !(asked_for_one && named(driver, asked))) {
        SDL_Quit();
        throw NoDisplay();
    }
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

} // namespace zq::host
