#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/quantize.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zq::pictures {
namespace {

// Budapest at dusk, drawn on a 160×120 grid of big pixels and scaled four times.
constexpr int grid_w = 160;
constexpr int grid_h = 120;
constexpr int zoom = 4;
constexpr int waterline = 80;

struct Band {
    int top;
    Rgb colour;
};

// Sky bands from the top; each meets the next in a two-row checkered seam.
constexpr std::array sky_bands = {
    Band{0, hex(0x0E0A2E)},  Band{14, hex(0x1C1448)}, Band{28, hex(0x352060)},
    Band{40, hex(0x5A2A70)}, Band{50, hex(0x8A3A74)}, Band{58, hex(0xC0506A)},
    Band{65, hex(0xE87A5A)}, Band{71, hex(0xF8B060)}, Band{76, hex(0xFCD890)},
};

constexpr std::array<std::array<int, 2>, 22> stars = {{
    {6, 4},   {19, 9},   {27, 3},   {41, 12},  {52, 6},   {63, 15}, {71, 2},  {84, 9},
    {97, 4},  {105, 17}, {113, 7},  {139, 5},  {147, 12}, {155, 3}, {12, 21}, {34, 24},
    {58, 27}, {88, 22},  {101, 30}, {150, 25}, {77, 31},  {3, 33},
}};

struct Rect {
    int x0, y0, x1, y1; // inclusive
    Rgb colour;
};

constexpr Rgb silhouette = hex(0x1A1030);
constexpr Rgb stone = hex(0x3A2448);
constexpr Rgb stone_lit = hex(0x6A3E5A);
constexpr Rgb window_lit = hex(0xFFD860);
constexpr Rgb lamp = hex(0xFFF4C0);

// The Castle Hill on the left bank and the palace upon it.
constexpr std::array<int, 9> hill_profile = {48, 46, 45, 46, 49,
                                             54, 60, 68, 76}; // every 8 columns from 0
constexpr Rgb dome_green = hex(0x3E6464);
constexpr std::array castle = {
    Rect{18, 41, 50, 50, stone},      Rect{28, 38, 40, 41, stone},
    Rect{29, 35, 39, 38, dome_green}, Rect{30, 33, 38, 35, dome_green},
    Rect{32, 31, 36, 33, dome_green}, Rect{33, 29, 35, 31, stone_lit},
    Rect{34, 26, 34, 29, stone_lit},  Rect{14, 44, 18, 50, stone},
    Rect{50, 43, 54, 50, stone},      Rect{18, 39, 21, 41, stone},
    Rect{47, 39, 50, 41, stone},
};

// The Parliament on the right bank: a long hall, a dome, and a row of pinnacles.
constexpr std::array parliament = {
    Rect{98, 64, 157, 78, stone},      Rect{104, 60, 151, 64, stone},
    Rect{120, 48, 136, 60, stone},     Rect{123, 43, 133, 48, stone_lit},
    Rect{126, 39, 130, 43, stone_lit}, Rect{127, 33, 129, 39, stone_lit},
    Rect{128, 29, 128, 33, stone_lit}, Rect{100, 56, 103, 64, stone},
    Rect{152, 56, 155, 64, stone},
};
constexpr std::array<int, 12> pinnacles = {106, 110, 114, 118, 138, 142,
                                           146, 150, 101, 154, 121, 135};

// The Chain Bridge: two towers with arches, the deck, and the lamps along the chains.
constexpr int deck_y = 74;
constexpr std::array<int, 2> towers = {64, 90};
constexpr int tower_top = 56;

Rgb sky_at(int x, int y) {
    std::size_t i = 0;
    while (i + 1 < sky_bands.size() && sky_bands[i + 1].top <= y) ++i;
    // The checkered seam: the two rows above a band boundary alternate with the colour below.
    if (i + 1 < sky_bands.size() && sky_bands[i + 1].top - y <= 2 &&
        ((x + y) & 1) == (sky_bands[i + 1].top - y == 1 ? 0 : ((x >> 1) & 1)))
        return sky_bands[i + 1].colour;
    return sky_bands[i].colour;
}

class Grid {
  public:
    Grid() : pixels_(grid_w * grid_h) {}
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < grid_w && y < grid_h)
            pixels_[static_cast<std::size_t>(y * grid_w + x)] = c;
    }
    Rgb get(int x, int y) const {
        return pixels_[static_cast<std::size_t>(std::clamp(y, 0, grid_h - 1) * grid_w +
                                                std::clamp(x, 0, grid_w - 1))];
    }
    void rect(const Rect& r) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) set(x, y, r.colour);
    }

  private:
    std::vector<Rgb> pixels_;
};

void draw_sky(Grid& g) {
    for (int y = 0; y < waterline; ++y)
        for (int x = 0; x < grid_w; ++x) g.set(x, y, sky_at(x, y));
    for (const auto& s : stars)
        g.set(s[0], s[1], (s[0] * 7 + s[1]) % 3 == 0 ? lamp : hex(0xB8B0E0));
    // A crescent moon: a disc with a darker disc bitten out of it.
    for (int y = 6; y <= 20; ++y)
        for (int x = 130; x <= 146; ++x) {
            const int dx = x - 138, dy = y - 13;
            const int bx = x - 141, by = y - 11;
            if (dx * dx + dy * dy <= 36 && bx * bx + by * by > 30) g.set(x, y, hex(0xFFF4D0));
        }
}

void draw_buda(Grid& g) {
    for (int x = 0; x < 72; ++x) {
        const std::size_t k = static_cast<std::size_t>(x / 8);
        const int a = hill_profile[k], b = hill_profile[std::min(k + 1, hill_profile.size() - 1)];
        const int top = a + (b - a) * (x % 8) / 8;
        for (int y = top; y < waterline; ++y) g.set(x, y, silhouette);
    }
    for (const Rect& r : castle) g.rect(r);
    for (int y = 42; y <= 48; y += 3)
        for (int x = 20; x <= 48; x += 3)
            if ((x * 5 + y * 3) % 7 != 0) g.set(x, y, window_lit);
    // Lamps of the streets down the hill.
    for (int i = 0; i < 10; ++i) g.set(4 + i * 6, 56 + (i * 5) % 14, window_lit);
}

void draw_parliament(Grid& g) {
    for (const Rect& r : parliament) g.rect(r);
    for (int p : pinnacles) {
        g.rect({p, 56, p + 1, 60, stone});
        g.set(p, 54, stone_lit);
        g.set(p, 55, stone_lit);
    }
    // Rows of lit gothic windows.
    for (int y = 66; y <= 75; y += 3)
        for (int x = 100; x <= 155; x += 2)
            if ((x + y) % 5 != 0) g.set(x, y, y < 70 ? window_lit : hex(0xE8A040));
    for (int x = 122; x <= 134; x += 2) g.set(x, 52, window_lit);
    g.set(128, 28, lamp);
}

void draw_bridge(Grid& g) {
    for (int x = 40; x <= 114; ++x) {
        g.set(x, deck_y, stone);
        g.set(x, deck_y + 1, silhouette);
    }
    for (int t : towers) {
        g.rect({t - 3, tower_top, t + 3, waterline - 1, stone_lit});
        g.rect({t - 1, tower_top + 8, t + 1, deck_y - 1, sky_at(t, 70)}); // the arch
        g.set(t - 1, tower_top + 7, stone_lit);
        g.rect({t - 4, waterline - 4, t + 4, waterline - 1, stone});
        g.set(t, tower_top - 1, lamp);
    }
    // Chains sag between the towers and from the towers to the banks, with a lamp every third link.
    const auto chain = [&](int x0, int x1, int y0, int y1, float sag) {
        for (int x = x0; x <= x1; ++x) {
            const float t = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)));
            g.set(x, y, (x % 3 == 0) ? lamp : hex(0x8A6A7A));
        }
    };
    chain(towers[0] + 3, towers[1] - 3, tower_top + 1, tower_top + 1, 15);
    chain(44, towers[0] - 3, deck_y - 1, tower_top + 1, -4);
    chain(towers[1] + 3, 110, tower_top + 1, deck_y - 1, -4);
}

void draw_water(Grid& g) {
    // Each water row mirrors a row above the waterline, shifted by a ripple, dimmed and tinted.
    constexpr std::array<int, 8> ripple = {0, 1, 1, 0, -1, -1, 0, 1};
    for (int y = waterline; y < grid_h; ++y) {
        const int depth = y - waterline;
        const int source = waterline - 1 - depth / 1;
        for (int x = 0; x < grid_w; ++x) {
            const int shift = ripple[static_cast<std::size_t>((y + x / 11) % 8)] * (1 + depth / 14);
            const Rgb above = g.get(x + shift, source);
            const bool light = above.r + above.g > 1.5f;
            const float strength = std::max(0.0f, 0.5f - 0.012f * static_cast<float>(depth));
            Rgb c = light && (x + y) % 2 == 0 && depth < 26 ? above * 0.85f
                                                            : mix(hex(0x101838), above, strength);
            if (depth % 5 == 2 && (x * 13 + y * 7) % 23 == 0) c = hex(0x4A5A90); // glints
            g.set(x, y, c);
        }
    }
    // A small excursion boat with lit windows.
    g.rect({16, 96, 38, 99, hex(0x241A3A)});
    g.rect({20, 93, 34, 95, hex(0x3A2A50)});
    for (int x = 21; x <= 33; x += 2) g.set(x, 94, window_lit);
    g.set(27, 91, lamp);
    for (int x = 14; x <= 42; ++x) g.set(x, 100, hex(0x2A3A6A));
}

} // namespace

IndexedImage pixelart_picture() {
    Grid grid;
    draw_sky(grid);
    draw_buda(grid);
    draw_parliament(grid);
    draw_bridge(grid);
    draw_water(grid);
    Canvas canvas(grid_w * zoom, grid_h * zoom);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) canvas.at(x, y) = grid.get(x / zoom, y / zoom);
    return to_indexed(canvas, {256, 0.0f});
}

} // namespace zq::pictures
