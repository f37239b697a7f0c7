#pragma once
// Anti-aliased filled shapes for the painted pictures.
#include "issue/sample/pictures/canvas.h"

#include <vector>

namespace zq::pictures {

struct Point {
    float x, y;
};

// A convex polygon, its corners in either order.
void fill_convex(Canvas& canvas, const std::vector<Point>& corners, Rgb colour, float alpha = 1);

void fill_circle(Canvas& canvas, float cx, float cy, float radius, Rgb colour, float alpha = 1);

// Whole pixels x0..x1, y0..y1 inclusive.
void fill_rect(Canvas& canvas, int x0, int y0, int x1, int y1, Rgb colour, float alpha = 1);

// A raised (or, with depth below 0, sunken) rim of |depth| pixels just outside the rectangle
// x0..x1, y0..y1: lit on the top and left, shaded on the bottom and right.
void bevel_rim(Canvas& canvas, int x0, int y0, int x1, int y1, int depth, Rgb light, Rgb dark);

} // namespace zq::pictures
