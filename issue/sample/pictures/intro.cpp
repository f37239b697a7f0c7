/*
 * Builds a 320×200 sunrise back to front on one canvas: the sky with its sun, three hill layers
 * from far to near, then the logo and two lines of small text. Later layers cover earlier ones, so
 * the order of the steps matters; the result is reduced to an indexed picture at the end.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/letter_paint.h"
#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"

#include <cmath>

namespace zq::pictures {
namespace {

// The intro fades in from white, so the picture is bright and soft: a sunrise in pastels.
constexpr int width = 320;
constexpr int height = 200;
constexpr float horizon = 132;
constexpr float sun_x = 160, sun_y = 100, sun_r = 22;

// Below the horizon the gradient stays at its last stop. The factor 18 gives 18 rays and must be a
// whole number, or a seam would show to the left of the sun, where atan2 jumps between π and -π.
Rgb sky(int x, int y) {
    constexpr Rgb stops[] = {hex(0xD8E8FF), hex(0xF4F0FF), hex(0xFFF2DC), hex(0xFFD8B4)};
    Rgb c = gradient(stops, static_cast<float>(y) / horizon);
    const float dx = static_cast<float>(x) + 0.5f - sun_x,
                dy = static_cast<float>(y) + 0.5f - sun_y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float rays = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 18);
    c = c + hex(0xFFE8A0) * (0.25f * rays * std::exp(-d / 90.0f) + 0.4f * std::exp(-d / 30.0f));
    // The disc's edge is one pixel soft: full cover at d = 21.5, none at 22.5.
    return mix(c, hex(0xFFFFF4), clamp01(sun_r - d + 0.5f));
}

// Three ranges of hills, paler with distance.
float hill_top(int layer, int x) {
    const float fx = static_cast<float>(x);
    // Nearer layers start lower, rise less and vary faster: layer 0 has base 128, height 26 and
    // scale 70, layer 2 has 164, 14 and 40.
    const float base = horizon - 4 + static_cast<float>(layer) * 18;
    return base - (26 - static_cast<float>(layer) * 6) *
                      fbm(fx / (70.0f - static_cast<float>(layer) * 15),
                          static_cast<float>(layer) * 3, 4, 70 + static_cast<std::uint32_t>(layer));
}

constexpr Rgb hill_colours[] = {hex(0xE4D4F0), hex(0xCDB8E6), hex(0xB49CD8)};

} // namespace

IndexedImage intro_picture() {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.at(x, y) = sky(x, y);
    for (int layer = 0; layer < 3; ++layer)
        for (int x = 0; x < width; ++x) {
            const float top = hill_top(layer, x);
            // Starts at the row the ridge crosses, which is only partly covered: a top of 120.3
            // gives row 120 an alpha of 0.7 and row 121 the full 1.
            for (int y = std::max(0, static_cast<int>(top)); y < height; ++y) {
                const float haze = clamp01((static_cast<float>(y) - top) / 40);
                canvas.blend(x, y, mix(hill_colours[layer], hill_colours[layer] * 0.92f, haze),
                             clamp01(static_cast<float>(y) + 1 - top));
            }
        }

    const std::u32string_view logo = U"ZQ#49";
    const float unit = 7;
    const StrokeText text(logo, (width - StrokeText::width_of(logo, unit)) / 2, 26, unit);
    LetterStyle style;
    style.radius = 4.5f;
    style.profile = Profile::bevel;
    style.bevel = 2.5f;
    style.outline = 2;
    style.outline_colour = hex(0xFFFFFF);
    style.shadow_dx = 3, style.shadow_dy = 3, style.shadow_alpha = 0.25f, style.shadow_blur = 3;
    style.face = [](const Surface& s, int, int y) {
        return lit(s, mix(hex(0xFFB040), hex(0xF05A7A), clamp01((static_cast<float>(y) - 26) / 42)),
                   20);
    };
    paint_letters(canvas, text, style);
    paint_small_text_centred(canvas, U"ZYNOQUARTEL", width / 2, 78, 1, hex(0x8A5AA0));
    paint_small_text_centred(canvas, U"J\u00D3 REGGELT, OLVAS\u00D3!", width / 2, 180, 1,
                             hex(0xFFFFFF), 0.5f, hex(0x6A4A90));
    return to_indexed(canvas, {256, 0.5f});
}

} // namespace zq::pictures
