/*
 * Fits a centred 4:3 area into the output and converts between output pixels and half-pixel cells
 * inside it. For a cell that covers at least one pixel, to_output picks a pixel that
 * to_half_pixels maps back to the same cell, provided both get the same area.
 */
#include "host/geometry.h"

#include <algorithm>

namespace zq::host {

Rect screen_area(int output_width, int output_height) {
    Rect area;
    // Compares the shape with 4:3 without fractions. For 1920 by 1080, 5760 exceeds 4320, so the
    // height decides: the area is 1440 wide and starts at x 240.
    if (output_width * 3 > output_height * 4) {
        area.h = output_height;
        area.w = output_height * 4 / 3;
    } else {
        area.w = output_width;
        area.h = output_width * 3 / 4;
    }
    area.x = (output_width - area.w) / 2;
    area.y = (output_height - area.h) / 2;
    return area;
}

namespace {
int scale_down(int offset, int extent, int cells) {
    // An empty area would otherwise lead to a division by zero.
    if (extent <= 0) return 0;
    // Floor division that stays right for points left of or above the area.
    const long long scaled = static_cast<long long>(offset) * cells;
    const long long cell = scaled >= 0 ? scaled / extent : -((-scaled + extent - 1) / extent);
    return static_cast<int>(std::clamp<long long>(cell, 0, cells - 1));
}

// The middle of the output pixels whose left (top) edges fall within the cell; the cell's first
// pixel when it is narrower than one.
int scale_up(int cell, int extent, int cells) {
    const auto ceil_div = [](long long a, long long b) { return (a + b - 1) / b; };
    // The first pixel of a cell is its left edge rounded up, and the last is the one before the
    // next cell's first. With extent 10 and 4 cells, cell 1 covers pixels 3 to 4 and yields 3.
    const long long first = ceil_div(static_cast<long long>(cell) * extent, cells);
    const long long last = ceil_div(static_cast<long long>(cell + 1) * extent, cells) - 1;
    return static_cast<int>(last >= first ? (first + last) / 2 : first);
}
} // namespace

HalfPixels to_half_pixels(const Rect& area, Point output) {
    return {scale_down(output.x - area.x, area.w, half_pixel_width),
            scale_down(output.y - area.y, area.h, half_pixel_height)};
}

Point to_output(const Rect& area, HalfPixels position) {
    // Positions outside the grid are pulled to its nearest edge cell before scaling.
    const int x2 = std::clamp(position.x2, 0, half_pixel_width - 1);
    const int y2 = std::clamp(position.y2, 0, half_pixel_height - 1);
    return {area.x + scale_up(x2, area.w, half_pixel_width),
            area.y + scale_up(y2, area.h, half_pixel_height)};
}

Prescale prescale_for(int source_width, int source_height, const Rect& area) {
    if (source_width <= 0 || source_height <= 0) return {};
    const auto factor = [](int target, int source) {
        // Rounds up so that the enlarged source is no smaller than the area: 1440 over 640 gives
        // 3. The factor stays at least 1 when the area is smaller than the source.
        return std::max(1, (target + source - 1) / source);
    };
    return {factor(area.w, source_width), factor(area.h, source_height)};
}

} // namespace zq::host
