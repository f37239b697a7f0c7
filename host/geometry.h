#pragma once
// How a picture sits on the monitor: every mode fills one 4:3 screen, 640×480 logical pixels,
// letterboxed into whatever area the window has; the pointer is mapped through the same box.
namespace zq::host {

inline constexpr int logical_width = 640;
inline constexpr int logical_height = 480;
inline constexpr int half_pixel_width = 2 * logical_width;   // 1280
inline constexpr int half_pixel_height = 2 * logical_height; // 960

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

struct HalfPixels {
    int x2 = 0;
    int y2 = 0;
    bool operator==(const HalfPixels&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The largest 4:3 area centred in an output of this size.
Rect screen_area(int output_width, int output_height);

// A position in the output (window pixels) as half pixels of the logical screen, clamped to it.
HalfPixels to_half_pixels(const Rect& area, Point output);

// The output position at the centre of a half pixel; to_half_pixels maps it back to the same
// half pixel whenever the area is at least as large as the half-pixel grid.
Point to_output(const Rect& area, HalfPixels position);

// Sharp scaling: the integer factors that blow a source picture up to at least the area, so
// that only the last, slight reduction needs filtering. 1 when the area is not larger.
struct Prescale {
    int x = 1;
    int y = 1;
    bool operator==(const Prescale&) const = default;
};
Prescale prescale_for(int source_width, int source_height, const Rect& area);

} // namespace zq::host
