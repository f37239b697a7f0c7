/*
 * Paints a 320×200 screen from back to front: shaded bars above the horizon, a perspective floor
 * below it, then the title and two lines of small text. The order matters, because the later steps
 * blend with or overwrite pixels already there.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/letter_paint.h"
#include "issue/sample/pictures/quantize.h"

#include <cmath>

namespace zq::pictures {
namespace {

// The 320×200 mode's own picture: raster bars over a checkered floor.
constexpr int width = 320;
constexpr int height = 200;
constexpr float horizon = 128;

constexpr Rgb bar_colours[] = {hex(0xFF3030), hex(0xFF9A20), hex(0xFFF040),
                               hex(0x40E060), hex(0x30A0FF), hex(0xB050FF)};

void paint_bars(Canvas& canvas) {
    for (int i = 0; i < 6; ++i) {
        // Centres stay between rows 14 and 102, so with a half height of 7 no bar reaches the
        // horizon. Where bars overlap, the later one is blended over the earlier.
        const float centre = 58 + 44 * std::sin(static_cast<float>(i) * 0.9f + 0.4f);
        for (int y = 0; y < static_cast<int>(horizon); ++y) {
            const float d = std::abs(static_cast<float>(y) + 0.5f - centre) / 7.0f;
            if (d >= 1) continue;
            const float lit = std::cos(d * 1.5707963f);
            const Rgb c = mix(bar_colours[i] * lit, Rgb{1, 1, 1}, std::pow(lit, 8.0f) * 0.6f);
            for (int x = 0; x < width; ++x) canvas.at(x, y) = mix(canvas.at(x, y), c, lit);
        }
    }
}

void paint_floor(Canvas& canvas) {
    for (int y = static_cast<int>(horizon); y < height; ++y) {
        const float row = static_cast<float>(y) + 0.5f - horizon;
        // Depth is the inverse of the distance below the horizon: 80 in the first row, about 0.56
        // in the last.
        const float z = 40.0f / row;
        for (int x = 0; x < width; ++x) {
            const float wx = (static_cast<float>(x) + 0.5f - width / 2.0f) * z / 20.0f;
            // floor keeps the tiles equally wide across zero, where truncation would join two of
            // them. Adding 100, an even number, leaves the checker pattern unchanged.
            const bool dark =
                (static_cast<int>(std::floor(wx + 100)) + static_cast<int>(std::floor(z * 2))) & 1;
            const Rgb c = dark ? hex(0x102070) : hex(0x60A0FF);
            // Fades distant tiles to near black, since by the horizon they are narrower than a
            // pixel and would turn to speckle. Full colour starts at row 178.
            canvas.at(x, y) = mix(hex(0x000010), c, clamp01(row / 50.0f));
        }
    }
    // Drawn last, because the floor loop also paints this row.
    for (int x = 0; x < width; ++x) canvas.at(x, static_cast<int>(horizon)) = hex(0xA0C8FF);
}

} // namespace

IndexedImage lowres_picture() {
    Canvas canvas(width, height, hex(0x000008));
    paint_bars(canvas);
    paint_floor(canvas);
    const std::u32string_view title = U"MCGA";
    const float unit = 7;
    const StrokeText text(title, (width - StrokeText::width_of(title, unit)) / 2, 36, unit);
    LetterStyle style;
    style.radius = 5;
    style.profile = Profile::bevel;
    style.bevel = 3;
    style.outline = 2;
    style.outline_colour = hex(0x000008);
    style.shadow_dx = 4, style.shadow_dy = 4, style.shadow_alpha = 0.7f;
    // y is the canvas row, so the base colour blends from row 36 down to row 78.
    style.face = [](const Surface& s, int, int y) {
        return chrome(s, hex(0x4080FF), hex(0xFFFFFF), hex(0xC06020), hex(0x200808)) * 0.6f +
               lit(s, mix(hex(0xFFE040), hex(0xFF4080), clamp01((static_cast<float>(y) - 36) / 42)),
                   20) *
                   0.4f;
    };
    paint_letters(canvas, text, style);
    paint_small_text_centred(canvas, U"320 \u00D7 200 \u00B7 256 SZ\u00CDN", width / 2, 98, 1,
                             hex(0xFFFFFF), 0.9f, hex(0x000008));
    paint_small_text_centred(canvas, U"R\u00C9GI SZ\u00C9P ID\u0150K", width / 2, 184, 1,
                             hex(0xFFF0A0), 0.9f, hex(0x000008));
    return to_indexed(canvas, {256, 0.0f});
}

} // namespace zq::pictures
