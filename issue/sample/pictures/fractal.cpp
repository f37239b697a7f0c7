/*
 * Renders a fixed window of the Mandelbrot set. Each pixel averages the colours of 3×3 sample
 * points: escape() counts the steps until a point leaves, and colour_of() maps that count to a
 * repeating cycle of colours. The finished canvas is then reduced to an indexed picture.
 */
#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/quantize.h"

#include <cmath>

namespace zq::pictures {
namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr double centre_x = -0.74529, centre_y = 0.11307;
constexpr double view_width = 0.0105;
constexpr int max_iterations = 1200;
constexpr int samples = 3; // per axis

// The first and last stops are equal, so the cycle wraps without a visible edge.
constexpr Rgb bands[] = {hex(0x000764), hex(0x206BCB), hex(0xEDFFFF),
                         hex(0xFFAA00), hex(0x8A1800), hex(0x000764)};

// Smooth escape count, or a negative value inside the set.
double escape(double cr, double ci) {
    double zr = 0, zi = 0;
    for (int n = 0; n < max_iterations; ++n) {
        const double zr2 = zr * zr, zi2 = zi * zi;
        // The limit is on |z|², so |z| must pass 16; the logarithms turn the whole step count into
        // a fractional one, which avoids hard steps between bands.
        if (zr2 + zi2 > 256.0) return n + 1 - std::log2(0.5 * std::log(zr2 + zi2));
        // zi comes first because it needs the old zr.
        zi = 2 * zr * zi + ci;
        zr = zr2 - zi2 + cr;
    }
    return -1;
}

Rgb colour_of(double mu) {
    if (mu < 0) return {};
    // Colour by a slowly growing function of the count, so the bands keep a steady width on screen.
    const double t = std::sqrt(mu) * 0.9;
    const float cycle = static_cast<float>(t - std::floor(t));
    return gradient(bands, cycle);
}

} // namespace

IndexedImage fractal_picture() {
    Canvas canvas(width, height);
    const double pixel = view_width / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum{};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples - width / 2.0;
                    const double py = y + (sy + 0.5) / samples - height / 2.0;
                    // Rows grow downwards but the imaginary axis upwards, hence the minus.
                    sum = sum + colour_of(escape(centre_x + px * pixel, centre_y - py * pixel));
                }
            canvas.at(x, y) = sum * (1.0f / (samples * samples));
        }
    return to_indexed(canvas, {256, 0.4f});
}

} // namespace zq::pictures
