#include "host/web_screen.h"

#include "host/web_page.h"

#include <array>
#include <bit>

namespace zq::host {

namespace {
constexpr std::uint32_t black = 0xFF000000u;
} // namespace

// The canvas takes bytes R, G, B, A in memory order: little-endian words A·B·G·R.
void WebScreen::show(const Frame& frame) {
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint32_t, 256> rgba{};
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const auto* c = &frame.colours[3 * i];
        rgba[i] = black | std::uint32_t{c[2]} << 16 | std::uint32_t{c[1]} << 8 | c[0];
    }
    const std::size_t size =
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    rgba_.assign(size, black);
    // A blank monitor, or a frame whose pixels do not fill it, shows black.
    if (!frame.blank && frame.pixels.size() == size)
        for (std::size_t i = 0; i < size; ++i) rgba_[i] = rgba[frame.pixels[i]];
    zq49_show_frame(reinterpret_cast<const std::uint8_t*>(rgba_.data()), frame.width, frame.height);
}

} // namespace zq::host
