/*
 * Paints a party poster from back to front: the backdrop for every pixel, then ribbons, small text
 * and two bevelled headlines, and last a reduction to at most 256 colours. Later steps cover
 * earlier ones, so their order decides what stays visible. Positions are fixed numbers for a 640
 * by 480 canvas.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/letter_paint.h"
#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"
#include "issue/sample/pictures/shapes.h"

#include <cmath>
#include <numbers>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr float burst_x = 320, burst_y = 200;

// Sun-burst rays with a halftone of dots that grow towards the corners.
Rgb backdrop(int x, int y) {
    const float dx = static_cast<float>(x) + 0.5f - burst_x,
                dy = static_cast<float>(y) + 0.5f - burst_y;
    const float angle = std::atan2(dy, dx);
    // A whole number of sine periods around the circle, here 14, lets the rays meet without a seam
    // where atan2 jumps from pi to -pi.
    const float ray = std::sin(angle * 14);
    const float r = std::sqrt(dx * dx + dy * dy);
    Rgb c = mix(hex(0xD81E5B), hex(0x7A0F6E), smoothstep(-0.08f, 0.08f, ray));
    c = mix(hex(0xFFB02E), c, smoothstep(60, 260, r));
    const float cell = 12;
    const float cx = std::fmod(static_cast<float>(x), cell) - cell / 2,
                cy = std::fmod(static_cast<float>(y), cell) - cell / 2;
    // The radius stays below the cell's half width of 6, so neighbouring dots do not run together
    // even at full size.
    const float dot_r = 5.5f * smoothstep(180, 520, r);
    const float dot = clamp01(dot_r - std::sqrt(cx * cx + cy * cy) + 0.5f);
    return mix(c, hex(0x2A0636), dot * 0.55f);
}

// Scales bevel, outline and shadow with radius: 8 gives 4.4, 3.6 and an offset of 7.2. The
// gradient runs from row y0 to row y1, which must differ because their difference is a divisor.
LetterStyle headline_style(float radius, Rgb top, Rgb bottom, float y0, float y1) {
    LetterStyle style;
    style.radius = radius;
    style.profile = Profile::bevel;
    style.bevel = radius * 0.55f;
    style.outline = radius * 0.45f;
    style.outline_colour = hex(0x12031C);
    style.shadow_dx = radius * 0.9f, style.shadow_dy = radius * 0.9f, style.shadow_alpha = 0.7f;
    style.shadow_blur = 2;
    // Captures by copy, since the style outlives this call's parameters.
    style.face = [=](const Surface& s, int, int y) {
        const Rgb base = mix(top, bottom, clamp01((static_cast<float>(y) - y0) / (y1 - y0)));
        return lit(s, base, 28);
    };
    return style;
}

void centred_headline(Canvas& canvas, std::u32string_view text, float y, float unit,
                      const LetterStyle& style) {
    paint_letters(canvas, StrokeText(text, (width - StrokeText::width_of(text, unit)) / 2, y, unit),
                  style);
}

} // namespace

IndexedImage poster_picture() {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.at(x, y) = backdrop(x, y);

    // A ribbon across the top.
    fill_convex(canvas, {{0, 18}, {640, 18}, {640, 52}, {0, 52}}, hex(0x12031C), 0.85f);
    paint_small_text_centred(canvas, U"A ZYNOQUARTEL BEMUTATJA", width / 2, 26, 2, hex(0xFFE6A0));

    const float unit = 14;
    // The gradient rows repeat the text's position: 84 plus six units of 14 ends at 168, as 192
    // plus six of 15 ends at 282. If a headline moves or changes size, its rows must follow.
    centred_headline(canvas, U"ZQ PARTY", 84, unit,
                     headline_style(8, hex(0xFFF6B0), hex(0xFF8A1E), 84, 168));
    centred_headline(canvas, U"'97", 192, 15,
                     headline_style(9, hex(0x9AF6FF), hex(0x2A7AFF), 192, 282));

    fill_convex(canvas, {{40, 318}, {600, 310}, {600, 352}, {40, 360}}, hex(0xFFF4D8));
    paint_small_text_centred(canvas, U"BUDAPEST \u00B7 1997. AUGUSZTUS 22-24.", width / 2, 322, 2,
                             hex(0x7A0F3E));

    constexpr std::u32string_view lines[] = {
        U"DEM\u00D3 \u00B7 ZENE \u00B7 GRAFIKA \u00B7 4K INTR\u00D3",
        U"\u00C9JJEL-NAPPAL NYITVA \u00B7 HOZD A G\u00C9PED!",
        U"BEL\u00C9P\u0150: 500 FT",
    };
    int y = 378;
    for (std::u32string_view line : lines) {
        paint_small_text_centred(canvas, line, width / 2, y, 2, hex(0xFFFFFF), 0.8f, hex(0x2A0636));
        y += 26;
    }
    return to_indexed(canvas, {256, 0.3f});
}

} // namespace zq::pictures
