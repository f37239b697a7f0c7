/*
 * Blends filled shapes into a canvas. The polygon and circle measure the signed distance from each
 * pixel's centre to the outline and turn it into cover over a ramp one pixel wide, which smooths
 * their edges; the rectangle and the rim work in whole pixels. The three fills limit their loops
 * to the canvas, while bevel_rim hands its coordinates to blend unclipped.
 */
#include "issue/sample/pictures/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::pictures {

void fill_convex(Canvas& canvas, const std::vector<Point>& corners, Rgb colour, float alpha) {
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float top = left, bottom = right;
    float area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point a = corners[i], b = corners[(i + 1) % corners.size()];
        left = std::min(left, a.x), right = std::max(right, a.x);
        top = std::min(top, a.y), bottom = std::max(bottom, a.y);
        // The sum is twice the signed area. Its sign tells the winding, which lets the edge test
        // below accept corners in either order.
        area += a.x * b.y - b.x * a.y;
    }
    const float orientation = area < 0 ? -1.0f : 1.0f;
    // The bounding box is widened by a pixel to hold the soft edge.
    for (int y = std::max(0, static_cast<int>(top) - 1);
         y <= std::min(canvas.height() - 1, static_cast<int>(bottom) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(left) - 1);
             x <= std::min(canvas.width() - 1, static_cast<int>(right) + 1); ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float outside = std::numeric_limits<float>::lowest();
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const Point a = corners[i], b = corners[(i + 1) % corners.size()];
                const float ex = b.x - a.x, ey = b.y - a.y;
                const float len = std::sqrt(ex * ex + ey * ey);
                // Repeated corners make an edge without length, which would divide by zero.
                if (len <= 0) continue;
                // Signed distance to the edge's line, positive outside.
                outside =
                    std::max(outside, -orientation * (ex * (py - a.y) - ey * (px - a.x)) / len);
            }
            // For a top edge at y = 18, row 18 has its centre at 18.5, so outside is -0.5 and
            // cover 1; row 17 gets 0.5 and 0. An edge through the centre covers half.
            const float cover = clamp01(0.5f - outside);
            if (cover > 0) canvas.blend(x, y, colour, cover * alpha);
        }
}

void fill_circle(Canvas& canvas, float cx, float cy, float radius, Rgb colour, float alpha) {
    for (int y = std::max(0, static_cast<int>(cy - radius) - 1);
         y <= std::min(canvas.height() - 1, static_cast<int>(cy + radius) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(cx - radius) - 1);
             x <= std::min(canvas.width() - 1, static_cast<int>(cx + radius) + 1); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx,
                        dy = static_cast<float>(y) + 0.5f - cy;
            const float cover = clamp01(radius - std::sqrt(dx * dx + dy * dy) + 0.5f);
            if (cover > 0) canvas.blend(x, y, colour, cover * alpha);
        }
}

// Reversed bounds leave the loops empty and draw nothing.
void fill_rect(Canvas& canvas, int x0, int y0, int x1, int y1, Rgb colour, float alpha) {
    for (int y = std::max(0, y0); y <= std::min(canvas.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(canvas.width() - 1, x1); ++x)
            canvas.blend(x, y, colour, alpha);
}

void bevel_rim(Canvas& canvas, int x0, int y0, int x1, int y1, int depth, Rgb light, Rgb dark) {
    const bool raised = depth > 0;
    const int d = std::abs(depth);
    for (int k = 1; k <= d; ++k) {
        const Rgb upper = raised ? light : dark;
        const Rgb lower = raised ? dark : light;
        for (int x = x0 - k; x <= x1 + k; ++x) {
            canvas.blend(x, y0 - k, upper, 1);
            canvas.blend(x, y1 + k, lower, 1);
        }
        // These runs stop short of the corners, which the rows above have painted, so a ring
        // blends no pixel twice. The top right corner therefore takes upper and the bottom left
        // lower.
        for (int y = y0 - k + 1; y <= y1 + k - 1; ++y) {
            canvas.blend(x0 - k, y, upper, 1);
            canvas.blend(x1 + k, y, lower, 1);
        }
    }
}

} // namespace zq::pictures
