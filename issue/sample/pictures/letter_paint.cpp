/*
 * Paints stroke letters by distance: for each pixel near the text, the distance to the nearest
 * stroke decides glow, shadow, outline and face, applied in that order over what the canvas holds.
 * surface_at turns the distance into a coverage and a normal, and the style's face callback turns
 * those into a colour, for which chrome and lit offer ready shading. Small text takes another path
 * and blends the set pixels of a bitmap mask.
 */
#include "issue/sample/pictures/letter_paint.h"

#include <algorithm>
#include <cmath>

namespace zq::pictures {
namespace {

Surface surface_at(const Nearest& n, const LetterStyle& style) {
    // Coverage falls from 1 to 0 across one pixel centred on the edge: with radius 6, distance 5.5
    // gives 1, 6 gives 0.5 and 6.5 gives 0.
    Surface s{clamp01(style.radius - n.distance + 0.5f), 0, 0, 1};
    // Avoids dividing by zero for a pixel exactly on the stroke's centre line.
    const float d = std::max(n.distance, 1e-4f);
    const float ux = n.dx / d, uy = n.dy / d;
    float tilt = 0; // sine of the angle between the normal and the viewer
    if (style.profile == Profile::tube) {
        // The cap keeps nz real and at least about 0.2, even for pixels beyond the edge.
        tilt = std::min(n.distance / style.radius, 0.98f);
    } else {
        // The face is flat up to radius - bevel, then leans over to a tilt of sin(1.05), about
        // 0.87. With radius 5 and bevel 3, distance 3.5 is halfway across the rim and gives 0.5.
        const float rim = (n.distance - (style.radius - style.bevel)) / style.bevel;
        tilt = rim > 0 ? std::sin(std::min(rim, 1.0f) * 1.05f) : 0;
    }
    s.nx = ux * tilt;
    s.ny = uy * tilt;
    s.nz = std::sqrt(1 - tilt * tilt);
    return s;
}

} // namespace

void paint_letters(Canvas& canvas, const StrokeText& text, const LetterStyle& style) {
    // Margin around the text that any effect can touch. At four glow radii the glow has dropped to
    // about 2%, so cutting it there hardly shows.
    const float reach = style.radius + style.outline + style.glow_radius * 4 +
                        std::max(std::abs(style.shadow_dx), std::abs(style.shadow_dy)) +
                        style.shadow_blur + 2;
    const int x0 = std::max(0, static_cast<int>(text.left() - reach));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(text.right() + reach));
    const int y0 = std::max(0, static_cast<int>(text.top() - reach));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(text.bottom() + reach));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Rgb c = canvas.at(x, y);
            const Nearest n = text.nearest(px, py);
            if (style.glow_radius > 0) {
                const float outside = std::max(0.0f, n.distance - style.radius);
                c = c + style.glow_colour * std::exp(-outside / style.glow_radius);
            }
            if (style.shadow_alpha > 0) {
                // Looks back by the shadow offset: this pixel is darkened if the letter covers the
                // point that casts onto it.
                const Nearest sn = text.nearest(px - style.shadow_dx, py - style.shadow_dy);
                const float cover = clamp01(
                    (style.radius + style.outline - sn.distance) / style.shadow_blur + 0.5f);
                c = c * (1 - style.shadow_alpha * cover);
            }
            if (style.outline > 0) {
                // The outline fills the letter's inside too, so no background shows through the
                // soft edge of the face.
                const float cover = clamp01(style.radius + style.outline - n.distance + 0.5f);
                c = mix(c, style.outline_colour, cover);
            }
            const Surface s = surface_at(n, style);
            // face must be set by the caller, since calling an empty std::function throws.
            if (s.coverage > 0) c = mix(c, style.face(s, x, y), s.coverage);
            canvas.at(x, y) = c;
        }
    }
}

Rgb chrome(const Surface& s, Rgb sky_top, Rgb sky_horizon, Rgb ground_horizon, Rgb ground_low) {
    // The view ray (0, 0, -1) mirrored about the normal; its y says where it looks, up or down.
    const float ry = 2 * s.nz * s.ny;
    const float up = -ry; // above the horizon for up > 0
    // A surface facing the viewer squarely has up = 0 and takes ground_horizon unmixed.
    Rgb env = up > 0 ? mix(sky_horizon, sky_top, std::pow(clamp01(up * 1.4f), 0.7f))
                     : mix(ground_horizon, ground_low, std::pow(clamp01(-up * 1.6f), 0.6f));
    const float highlight = std::pow(clamp01(-0.45f * s.nx - 0.6f * s.ny + 0.66f * s.nz), 40.0f);
    return clamp01(env + Rgb{1, 1, 1} * highlight);
}

Rgb lit(const Surface& s, Rgb base, float shininess) {
    constexpr float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const float diffuse = std::max(0.0f, s.nx * lx + s.ny * ly + s.nz * lz);
    // Blinn half vector between the light and the viewer (0, 0, 1).
    const float hx = lx, hy = ly, hz = lz + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float specular =
        std::pow(std::max(0.0f, (s.nx * hx + s.ny * hy + s.nz * hz) / hl), shininess);
    return clamp01(base * (0.35f + 0.75f * diffuse) + Rgb{1, 1, 1} * (0.6f * specular));
}

void paint_small_text(Canvas& canvas, std::u32string_view text, int x, int y, int scale, Rgb colour,
                      float shadow_alpha, Rgb shadow_colour) {
    const TextMask mask = render_bitmap_text(text, scale);
    // The whole shadow goes down before the text, so no letter's shadow falls on its neighbour.
    if (shadow_alpha > 0)
        for (int my = 0; my < mask.height; ++my)
            for (int mx = 0; mx < mask.width; ++mx)
                if (mask.at(mx, my))
                    canvas.blend(x + mx + scale, y + my + scale, shadow_colour, shadow_alpha);
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
            if (mask.at(mx, my)) canvas.blend(x + mx, y + my, colour, 1);
}

void paint_small_text_centred(Canvas& canvas, std::u32string_view text, int centre_x, int y,
                              int scale, Rgb colour, float shadow_alpha, Rgb shadow_colour) {
    const int width = render_bitmap_text(text, scale).width;
    paint_small_text(canvas, text, centre_x - width / 2, y, scale, colour, shadow_alpha,
                     shadow_colour);
}

} // namespace zq::pictures
