/*
 * Turns the user's words into a renderer wish and recognises a software rasteriser by its OpenGL
 * renderer string, working on strings that the caller supplies.
 */
#include "host/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace zq::host {

namespace {

constexpr std::array<std::pair<std::string_view, RendererWish>, 3> wishes = {{
    {"auto", RendererWish::Auto},
    {"software", RendererWish::Software},
    {"accelerated", RendererWish::Accelerated},
}};

// llvmpipe and softpipe name themselves; the classic swrast says "Software Rasterizer".
constexpr std::array<std::string_view, 4> rasteriser_names = {"llvmpipe", "softpipe", "swrast",
                                                              "software rasterizer"};

bool contains_ignoring_case(std::string_view text, std::string_view word) {
    // std::tolower is undefined for negative values other than EOF, so a char goes through
    // unsigned char first.
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace

// The match is exact, case included: "Software" gives nullopt.
std::optional<RendererWish> parse_renderer_wish(std::string_view name) {
    for (const auto& [text, wish] : wishes)
        if (text == name) return wish;
    return std::nullopt;
}

RendererWish renderer_wish(std::optional<RendererWish> flag, const char* environment_value) {
    // The flag returns before the environment is looked at, so with a flag even a bad environment
    // value does not throw.
    if (flag) return *flag;
    // A variable set to nothing counts as unset.
    if (!environment_value || !*environment_value) return RendererWish::Auto;
    if (const auto wish = parse_renderer_wish(environment_value)) return *wish;
    throw std::runtime_error("ZQ49_RENDERER must be auto, software or accelerated, not \"" +
                             std::string(environment_value) + "\"");
}

// A name matches anywhere in the string; an empty string holds none of them and gives false.
bool software_rasteriser(std::string_view gl_renderer) {
    return std::any_of(
        rasteriser_names.begin(), rasteriser_names.end(),
        [&](std::string_view name) { return contains_ignoring_case(gl_renderer, name); });
}

} // namespace zq::host
