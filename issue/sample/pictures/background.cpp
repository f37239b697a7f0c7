/*
 * Paints the 640×480 menu background in true colour and reduces it to an indexed picture with some
 * palette entries held at agreed places. Layers go on back to front over one canvas: textured
 * steel, the top band, the writing panel, then the console with its buttons. The fixed entries and
 * the button entries are withheld from the quantizer, whose colours are spread over the remaining
 * slots. Plate pixels that nothing painted over are then recognised by their exact colour and
 * given their button's own entry.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/background_layout.h"
#include "issue/sample/pictures/letter_paint.h"
#include "issue/sample/pictures/noise.h"
#include "issue/sample/pictures/quantize.h"
#include "issue/sample/pictures/shapes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;

constexpr Rgb steel = hex(0x262C42);
constexpr Rgb gold_light = hex(0xF6D88A);
constexpr Rgb gold_dark = hex(0x6A4A16);
// The same 42, 4, 6 out of 63 as button_red, so a plate keeps its look when its pixels move to the
// button entries. background_picture() also compares pixels with this exact value to find bare
// plate, so the two constants must change together.
constexpr Rgb plate_red = {42.0f / 63, 4.0f / 63, 6.0f / 63};
constexpr Rgb label_cream = hex(0xF4E8CC);
constexpr Rgb label_shadow = hex(0x3A0806);

// The panel the reader writes on: a little larger than the text area, framed in gold.
constexpr PixelRect panel{20, 70, 619, 403};

// Entry n goes with button_plates[n], so both tables must keep the same order. Centring uses
// symbol_width alone, which must therefore match the extent of the strokes. The first two entries
// are empty because paint_button() draws the arrows itself.
struct ButtonArt {
    std::string_view symbol; // strokes, 3-pixel units from the symbol's top-left
    float symbol_width;      // in units
    std::u32string_view label;
};

// Previous, next, back, save, music, quit.
constexpr std::array<ButtonArt, button_count> button_art = {{
    {"", 0, U""},
    {"", 0, U""},
    {"3,0.5 0.5,3 3,5.5|0.5,3 7,3 8.5,4.5 8.5,6.5 7,8 3,8", 9, U"VISSZA"},
    {"0,0 6.5,0 8,1.5 8,8 0,8 0,0|2,0 2,2.6 6,2.6 6,0|2,8 2,5 6,5 6,8", 8, U"MENTÉS"},
    {"2.6,6.8 2.6,0.6 7.4,-0.4 7.4,5.8|2.6,1.9 7.4,0.9|1.2,6.9 1.9,6.2 2.6,6.9 1.9,7.6 "
     "1.2,6.9|6,5.9 6.7,5.2 7.4,5.9 6.7,6.6 6,5.9",
     8, U"ZENE"},
    {"2.3,1.6 1,3.2 0.7,4.8 1.4,6.6 2.8,7.8 4.5,8.3 6.2,7.8 7.6,6.6 8.3,4.8 8,3.2 6.7,1.6|4.5,-0.2 "
     "4.5,4",
     9, U"KILÉP"},
}};

// The grain is sampled 72 times more finely down than across (2.5 against 180), which draws it out
// into horizontal brush marks; the cloud uses one scale both ways and gives broad patches. The
// light falls from 1 at the top row to about 0.75 at the bottom.
Rgb textured_steel(int x, int y) {
    const float grain = fbm(static_cast<float>(x) / 180.0f, static_cast<float>(y) / 2.5f, 4, 7);
    const float cloud = fbm(static_cast<float>(x) / 90.0f, static_cast<float>(y) / 90.0f, 3, 11);
    const float light = 1.0f - 0.25f * static_cast<float>(y) / height;
    return steel * ((0.8f + 0.35f * grain + 0.15f * cloud) * light);
}

// A soft glow around (320, 236): it is 1 there, giving the lighter blue in full, and has fallen to
// about 0.08 at the panel's corner (20, 70).
Rgb panel_colour(int x, int y) {
    const float fx = (static_cast<float>(x) - 320) / 320, fy = (static_cast<float>(y) - 236) / 170;
    const float glow = std::exp(-(fx * fx * 1.2f + fy * fy * 1.6f));
    return mix(hex(0x080A1E), hex(0x121634), glow);
}

void paint_panel(Canvas& canvas) {
    for (int y = panel.y0; y <= panel.y1; ++y)
        for (int x = panel.x0; x <= panel.x1; ++x) canvas.at(x, y) = panel_colour(x, y);
    bevel_rim(canvas, panel.x0, panel.y0, panel.x1, panel.y1, -2, gold_light, gold_dark);
    bevel_rim(canvas, panel.x0 - 2, panel.y0 - 2, panel.x1 + 2, panel.y1 + 2, 2, gold_light,
              gold_dark);
    // A fine line under the header row keeps the header apart from the titles.
    for (int x = 252; x <= 612; ++x) {
        // The line fades over 40 pixels at either end: x = 272 gives 20 / 40 = 0.5 and so an alpha
        // of 0.4, and the fade is 1 from 292 to 572.
        const float fade = std::min(
            1.0f, std::min(static_cast<float>(x - 252), static_cast<float>(612 - x)) / 40.0f);
        canvas.blend(x, 100, hex(0x8A6A2E), 0.8f * fade);
    }
}

void paint_top_band(Canvas& canvas) {
    const StrokeText name(U"ZYNOQUARTEL", 30, 20, 5);
    LetterStyle chrome_style;
    chrome_style.radius = 3.2f;
    chrome_style.outline = 1.3f;
    chrome_style.outline_colour = hex(0x0A0C18);
    chrome_style.shadow_dx = 3, chrome_style.shadow_dy = 3, chrome_style.shadow_alpha = 0.6f;
    chrome_style.face = [](const Surface& s, int, int) {
        return chrome(s, hex(0x5A7CD8), hex(0xF0F4FF), hex(0x8A5A2A), hex(0x2A1808));
    };
    paint_letters(canvas, name, chrome_style);

    const StrokeText number(U"#49", 356, 16, 6);
    // Copied once the chrome style is complete, so the number takes over its outline and shadow;
    // radius, face and glow are then set anew.
    LetterStyle gold_style = chrome_style;
    gold_style.radius = 3.6f;
    gold_style.face = [](const Surface& s, int, int) {
        return chrome(s, hex(0xFFF0B0), hex(0xFFFFF0), hex(0xB07A1E), hex(0x4A2A06));
    };
    gold_style.glow_radius = 5, gold_style.glow_colour = hex(0x2A1A04);
    paint_letters(canvas, number, gold_style);

    paint_small_text(canvas, U"MAGYAR LEMEZMAGAZIN", 460, 22, 1, hex(0xD8C48A), 0.7f,
                     hex(0x05060C));
    paint_small_text(canvas, U"1997 \u00B7 ŐSZ", 460, 38, 1, hex(0x9CA8D0), 0.7f, hex(0x05060C));
    for (int x = 460; x <= 608; ++x) canvas.blend(x, 34, hex(0x8A6A2E), 0.7f);
}

// n must be 0 to button_count - 1, as it indexes the tables unchecked. The flat red goes down
// first, then rim, symbol and label; whatever stays exactly plate_red later becomes the button's
// own palette entry.
void paint_button(Canvas& canvas, int n) {
    const PixelRect plate = button_plates[static_cast<std::size_t>(n)];
    const PixelRect box = button_boxes[static_cast<std::size_t>(n)];
    fill_rect(canvas, plate.x0, plate.y0, plate.x1, plate.y1, plate_red);
    bevel_rim(canvas, plate.x0, plate.y0, plate.x1, plate.y1, 2, hex(0xC8B894), hex(0x2A2018));
    (void)box;
    // The plate's edges are inclusive, hence the + 1: columns 91 to 115 span 91 to 116, with the
    // middle at 103.5.
    const float centre = static_cast<float>(plate.x0 + plate.x1 + 1) / 2;
    const ButtonArt& art = button_art[static_cast<std::size_t>(n)];
    if (n < 2) {
        // Page turning: a large arrow head.
        const float cy = 440, half = 13, reach = 8;
        const float dir = n == 0 ? -1.0f : 1.0f;
        const std::vector<Point> shadow = {{centre + dir * reach + 1.5f, cy + 1.5f},
                                           {centre - dir * reach + 1.5f, cy - half + 1.5f},
                                           {centre - dir * reach + 1.5f, cy + half + 1.5f}};
        fill_convex(canvas, shadow, label_shadow, 0.8f);
        fill_convex(canvas,
                    {{centre + dir * reach, cy},
                     {centre - dir * reach, cy - half},
                     {centre - dir * reach, cy + half}},
                    label_cream);
        return;
    }
    constexpr float unit = 2.6f;
    // Half the symbol's width is taken from the centre: the save symbol is 8 units or 20.8 pixels
    // wide, so on its plate, centred at 286.5, it starts at 276.1.
    const StrokeText symbol =
        StrokeText::drawing(art.symbol, centre - art.symbol_width * unit / 2, 421, unit);
    LetterStyle style;
    style.radius = 1.5f;
    style.profile = Profile::bevel;
    style.bevel = 0.8f;
    style.face = [](const Surface& s, int, int) { return lit(s, label_cream, 16); };
    style.shadow_dx = 1.2f, style.shadow_dy = 1.2f, style.shadow_alpha = 0.75f,
    style.shadow_blur = 1;
    paint_letters(canvas, symbol, style);
    paint_small_text_centred(canvas, art.label, static_cast<int>(centre), 448, 1, label_cream, 0.9f,
                             label_shadow);
}

void paint_button_bar(Canvas& canvas) {
    // A recessed console holding the buttons.
    constexpr PixelRect console{76, 409, 494, 472};
    // These are plain overwrites, so the console must be filled before the buttons are painted.
    // First and last row lie 63 apart, which takes the shade exactly from one colour to the other.
    for (int y = console.y0; y <= console.y1; ++y)
        for (int x = console.x0; x <= console.x1; ++x)
            canvas.at(x, y) =
                mix(hex(0x0C0E1A), hex(0x1C2034), static_cast<float>(y - console.y0) / 63.0f);
    bevel_rim(canvas, console.x0, console.y0, console.x1, console.y1, -2, hex(0x5A6488),
              hex(0x05060C));
    for (int n = 0; n < button_count; ++n) paint_button(canvas, n);

    // Beside the console: the magazine's small emblem.
    const StrokeText emblem(U"ZQ", 540, 424, 4.2f);
    LetterStyle style;
    style.radius = 3.2f;
    style.outline = 1.2f;
    style.outline_colour = hex(0x0A0C18);
    style.shadow_dx = 2, style.shadow_dy = 2, style.shadow_alpha = 0.6f;
    style.face = [](const Surface& s, int, int) {
        return chrome(s, hex(0xFFF0B0), hex(0xFFFFF0), hex(0xB07A1E), hex(0x4A2A06));
    };
    paint_letters(canvas, emblem, style);
    for (float cx : {28.0f, 611.0f})
        for (float cy : {14.0f, 464.0f}) {
            fill_circle(canvas, cx + 1, cy + 1, 4, hex(0x05060C), 0.7f);
            fill_circle(canvas, cx, cy, 4, hex(0x8890A8));
            fill_circle(canvas, cx - 1, cy - 1, 2, hex(0xE0E4F0));
        }
}

} // namespace

IndexedImage background_picture() {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.at(x, y) = textured_steel(x, y);
    paint_top_band(canvas);
    paint_panel(canvas);
    paint_button_bar(canvas);

    // The artwork takes every entry the reader leaves free; the rest are fixed.
    std::vector<std::uint8_t> free_slots;
    // Seven fixed entries and six button entries leave 243 slots, collected in ascending order.
    // The quantizer numbers its colours from 0, and free_slots turns such a number into the real
    // index: colour 0 goes to slot 1, because entry 0 is fixed.
    for (int i = 0; i < 256; ++i) {
        const bool fixed = std::any_of(fixed_menu_colours.begin(), fixed_menu_colours.end(),
                                       [i](const FixedEntry& e) { return e.index == i; });
        const bool button = i >= first_button_colour && i < first_button_colour + button_count;
        if (!fixed && !button) free_slots.push_back(static_cast<std::uint8_t>(i));
    }
    const Quantized q = quantize(canvas, {static_cast<int>(free_slots.size()), 0.0f});

    IndexedImage image{width, height, std::vector<std::uint8_t>(width * height), {}};
    for (std::size_t i = 0; i < q.palette.size(); ++i) image.palette[free_slots[i]] = q.palette[i];
    for (const FixedEntry& e : fixed_menu_colours) image.palette[e.index] = e.colour;
    for (int n = 0; n < button_count; ++n)
        image.palette[first_button_colour + static_cast<std::size_t>(n)] = button_red;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = canvas.at(x, y);
            const auto plate =
                std::find_if(button_plates.begin(), button_plates.end(),
                             [x, y](const PixelRect& r) { return r.contains(x, y); });
            // The comparison is exact, so a pixel even slightly tinted by the symbol or its shadow
            // stays with the artwork, as does the same red outside the plates. A bare pixel of the
            // third plate gets 32 + 2 = 34.
            const bool bare_plate = plate != button_plates.end() && c.r == plate_red.r &&
                                    c.g == plate_red.g && c.b == plate_red.b;
            image.at(x, y) = bare_plate ? static_cast<std::uint8_t>(first_button_colour +
                                                                    (plate - button_plates.begin()))
                                        : free_slots[q.indices[static_cast<std::size_t>(y) * width +
                                                               static_cast<std::size_t>(x)]];
        }
    return image;
}

} // namespace zq::pictures
