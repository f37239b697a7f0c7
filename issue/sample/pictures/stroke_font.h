#pragma once
// Large letters of our own: each glyph is a few strokes on a 4×6 grid, laid out at any size and
// drawn as a distance field, so pictures can shade them as tubes, bevels or glows.
#include <string_view>
#include <vector>

namespace zq::pictures {

struct Segment {
    float x0, y0, x1, y1;
};

// The nearest stroke point of a query: its distance and the offset from that point to the query.
struct Nearest {
    float distance;
    float dx, dy;
};

class StrokeText {
  public:
    // Text with its cap top-left at (x, y); unit is the size of one grid step in pixels (caps are
    // 6 units tall, most letters 4 wide). Throws std::invalid_argument for a missing letter.
    StrokeText(std::u32string_view text, float x, float y, float unit);

    // Any drawing given as strokes in the glyphs' notation: polylines "x,y x,y ...", several
    // separated by '|', in units from (x, y).
    static StrokeText drawing(std::string_view strokes, float x, float y, float unit);

    // The laid-out width in pixels, first stroke to last.
    static float width_of(std::u32string_view text, float unit);

    Nearest nearest(float px, float py) const;

    float left() const { return left_; }
    float top() const { return top_; }
    float right() const { return right_; }
    float bottom() const { return bottom_; }

  private:
    StrokeText() = default;
    void measure();

    std::vector<Segment> segments_;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

} // namespace zq::pictures
