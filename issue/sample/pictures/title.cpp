/*
 * Paints the title screen in floating-point colour and turns it into an indexed image at the end.
 * Rows above the horizon come from sky_colour and the rest from floor_colour, a perspective grid.
 * title_picture then lays hills, a bright horizon line, two large lettered lines and two small
 * ones over that, so the order of the calls decides what covers what.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/letter_paint.h"
#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"

#include <cmath>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr float horizon = 330;
constexpr float sun_x = 320, sun_y = 292, sun_radius = 118;

constexpr Rgb sky[] = {hex(0x07021A), hex(0x1C0640), hex(0x4A0C64), hex(0xA01E6E), hex(0xFF6A5A)};

Rgb sky_colour(int x, int y) {
    const float t = static_cast<float>(y) / horizon;
    Rgb c = gradient(sky, std::pow(clamp01(t), 1.6f));
    // Stars thin out towards the glowing horizon.
    const std::uint32_t h = hash3(x, y, 3);
    // 3 of the 1024 values of the low ten bits make a star, and 1 - t dims it to nothing at the
    // horizon.
    if ((h & 0x3FF) < 3) c = c + Rgb{1, 0.9f, 1} * ((1 - t) * (0.4f + 0.6f * random01(x, y, 5)));
    // The sun's glow.
    const float dx = static_cast<float>(x) - sun_x, dy = static_cast<float>(y) - sun_y;
    const float d = std::sqrt(dx * dx + dy * dy);
    c = c + hex(0xFF3C78) * (0.45f * std::exp(-std::max(0.0f, d - sun_radius) / 60.0f));
    if (d < sun_radius + 1) {
        const float v = (static_cast<float>(y) - (sun_y - sun_radius)) / (2 * sun_radius);
        const Rgb face = mix(hex(0xFFF27A), hex(0xFF2A8A), clamp01(v * 1.3f));
        // Bands cut into the lower half, wider towards the horizon.
        const float band_start = sun_y - 10;
        bool gap = false;
        if (static_cast<float>(y) > band_start) {
            // k runs from 0 at row 282 to 1 at the horizon, so the period shrinks from 16 to 12
            // rows while the gap grows from 2 to 9. At y = 300, k is 0.375, the period 14.5 and
            // the phase 3.5, under the limit of 4.625, so the row is cut.
            const float k = (static_cast<float>(y) - band_start) / (horizon - band_start);
            const float period = 16 - 4 * k;
            const float phase = std::fmod(static_cast<float>(y) - band_start, period);
            gap = phase < 2 + 7 * k;
        }
        if (!gap) c = mix(c, face, clamp01(sun_radius - d + 0.5f));
    }
    return c;
}

// Distant hills on the horizon, dark against the sun.
float hill_top(int x) {
    const float fx = static_cast<float>(x);
    const float ridge = fbm(fx / 70.0f, 0.5f, 5, 21);
    // 0 in the middle and 1 at the left border, which keeps the hills low in front of the sun: a
    // ridge of 0.5 adds about 3 pixels at x = 320 but 26 at x = 0.
    const float edge = std::abs(fx - 320) / 320;
    return horizon - 4 - 52 * ridge * (0.12f + 0.88f * edge * edge);
}

Rgb floor_colour(int x, int y) {
    // The half pixel keeps row at 0.5 or more from y = 330 down, so the division below is not by
    // 0.
    const float row = static_cast<float>(y) + 0.5f - horizon;
    const float depth = 60.0f / row; // world units to the row
    const float wx = (static_cast<float>(x) + 0.5f - 320) * depth / 60.0f * 6; // world x
    const float wz = depth * 6 + 0.3f;                                         // world z
    const float pixel = depth / 60.0f * 6; // world size of a pixel
    // Brightness of the line at the nearest multiple of scale: f is the offset from it in
    // spacings, and the line is full within 0.2 pixels and gone at 1.2.
    const auto line = [pixel](float v, float scale) {
        const float f = v / scale - std::floor(v / scale + 0.5f);
        const float dist = std::abs(f) * scale / pixel; // in pixels
        return clamp01(1.2f - dist);
    };
    // Near the horizon a pixel spans more than a grid cell (3 world units at row 2), so the grid
    // is faded out there.
    const float grid = std::max(line(wx, 1.5f), line(wz, 1.0f)) * smoothstep(2, 40, row);
    const float fog = std::exp(-row / 26.0f);
    Rgb c = mix(hex(0x14042A), hex(0x5A0E5A), fog);
    const Rgb neon = mix(hex(0x2AE8FF), hex(0xFF4AC8), fog);
    c = c + neon * (grid * (0.9f - 0.5f * fog));
    // The sun's reflection.
    const float dx = (static_cast<float>(x) - sun_x) / 80;
    c = c + hex(0xFF5A8A) * (0.35f * std::exp(-dx * dx) * std::exp(-row / 60.0f));
    return c;
}

} // namespace

IndexedImage title_picture() {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.at(x, y) =
                static_cast<float>(y) < horizon ? sky_colour(x, y) : floor_colour(x, y);
    for (int x = 0; x < width; ++x) {
        const float top = hill_top(x);
        // The first row is partly covered: for a top of 322.9, row 322 gets cover 0.1.
        for (int y = static_cast<int>(top); y < static_cast<int>(horizon); ++y) {
            const float cover = clamp01(static_cast<float>(y) + 1 - top);
            const float rim = std::exp(-(static_cast<float>(y) - top) / 3.0f);
            canvas.blend(x, y, mix(hex(0x1A0630), hex(0xFF6AB4), 0.6f * rim), cover);
        }
    }
    for (int x = 0; x < width; ++x) canvas.blend(x, static_cast<int>(horizon), hex(0xFFB0E0), 0.8f);

    const float name_unit = 9;
    const std::u32string_view name = U"ZYNOQUARTEL";
    const StrokeText name_text(name, (width - StrokeText::width_of(name, name_unit)) / 2, 44,
                               name_unit);
    LetterStyle chrome_style;
    chrome_style.radius = 6.5f;
    chrome_style.outline = 2.0f;
    chrome_style.outline_colour = hex(0x10041C);
    chrome_style.shadow_dx = 6, chrome_style.shadow_dy = 7, chrome_style.shadow_alpha = 0.65f,
    chrome_style.shadow_blur = 4;
    chrome_style.glow_radius = 10, chrome_style.glow_colour = hex(0x301040);
    chrome_style.face = [](const Surface& s, int, int) {
        return chrome(s, hex(0x2A5AE0), hex(0xF4F8FF), hex(0xC8642A), hex(0x200818));
    };
    paint_letters(canvas, name_text, chrome_style);

    const float number_unit = 17;
    const std::u32string_view number = U"#49";
    const StrokeText number_text(number, (width - StrokeText::width_of(number, number_unit)) / 2,
                                 150, number_unit);
    // Starts as a copy, so outline colour, shadow alpha and blur carry over; a change to those
    // above alters the number too.
    LetterStyle gold_style = chrome_style;
    gold_style.radius = 11;
    gold_style.profile = Profile::bevel;
    gold_style.bevel = 6;
    gold_style.outline = 3;
    gold_style.shadow_dx = 8, gold_style.shadow_dy = 9;
    gold_style.glow_radius = 14, gold_style.glow_colour = hex(0x401030);
    gold_style.face = [](const Surface& s, int, int y) {
        // 150 is the number's top row and 110 a little more than its height of 6 * 17 = 102, so
        // these must follow if it is moved or resized.
        const Rgb base =
            mix(hex(0xFFE680), hex(0xFF7A3A), clamp01((static_cast<float>(y) - 150) / 110));
        return chrome(s, base * 1.1f, hex(0xFFFFF0), base * 0.6f, hex(0x3A0A10)) * 0.5f +
               lit(s, base, 30) * 0.5f;
    };
    paint_letters(canvas, number_text, gold_style);

    paint_small_text_centred(canvas, U"MAGYAR LEMEZMAGAZIN \u00B7 1997", width / 2, 400, 2,
                             hex(0xFFE8F8), 0.85f, hex(0x10021C));
    paint_small_text_centred(canvas, U"KATTINTS A FOLYTAT\u00C1SHOZ", width / 2, 440, 1,
                             hex(0x9AF0FF), 0.85f, hex(0x10021C));
    return to_indexed(canvas, {256, 0.6f});
}

} // namespace zq::pictures
