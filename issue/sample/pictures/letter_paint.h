#pragma once
// Paints large stroke letters onto a canvas: a glow, a drop shadow, an outline and a shaded face.
#include "issue/sample/pictures/bitmap_font.h"
#include "issue/sample/pictures/canvas.h"
#include "issue/sample/pictures/stroke_font.h"

#include <functional>

namespace zq::pictures {

// The letter's surface at one pixel: how much of the pixel it covers, and its normal (z towards
// the viewer, y down the screen).
struct Surface {
    float coverage;
    float nx, ny, nz;
};

enum class Profile { tube, bevel };

struct LetterStyle {
    float radius = 6; // half the stroke width, pixels
    Profile profile = Profile::tube;
    float bevel = 3; // width of the bevelled rim, pixels (bevel profile)
    std::function<Rgb(const Surface&, int x, int y)> face;
    float outline = 0; // width of a dark rim around the face
    Rgb outline_colour{};
    float shadow_dx = 0, shadow_dy = 0, shadow_alpha = 0, shadow_blur = 2;
    float glow_radius = 0; // falloff of a glow around the letters, pixels
    Rgb glow_colour{};
};

void paint_letters(Canvas& canvas, const StrokeText& text, const LetterStyle& style);

// Chrome: the face mirrors a sky above the horizon and a ground below, with a highlight.
Rgb chrome(const Surface& s, Rgb sky_top, Rgb sky_horizon, Rgb ground_horizon, Rgb ground_low);

// A coloured face lit from the upper left, with a specular highlight.
Rgb lit(const Surface& s, Rgb base, float shininess = 24);

// Small-font text in one colour, its mask's top-left at (x, y); with a shadow one pixel down
// and right when shadow_alpha is above 0.
void paint_small_text(Canvas& canvas, std::u32string_view text, int x, int y, int scale, Rgb colour,
                      float shadow_alpha = 0, Rgb shadow_colour = {});

// Centres small-font text on x.
void paint_small_text_centred(Canvas& canvas, std::u32string_view text, int centre_x, int y,
                              int scale, Rgb colour, float shadow_alpha = 0,
                              Rgb shadow_colour = {});

} // namespace zq::pictures
