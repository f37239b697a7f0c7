/*
 * Turns letters or free drawings into line segments and finds how far a point lies from the
 * nearest one. The constructor looks up each character's polyline string, splitting an accented
 * letter into a base glyph and a mark, and add_strokes parses it into segments_ at the wanted
 * place and scale. StrokeText::drawing feeds its own string through the same parser. Both then
 * call measure, which must run after the last segment is added because the bounds come from it.
 */
#include "issue/sample/pictures/stroke_font.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace zq::pictures {
namespace {

// Strokes as polylines "x,y x,y ...", several separated by '|'. A zero-length stroke is a dot.
struct Glyph {
    char32_t code;
    float width;
    std::string_view strokes;
};

// y grows downwards, from 0 at the cap top to 6 at the baseline. There are no lower-case letters,
// so text must be upper case or glyph_of throws.
constexpr std::array glyphs = {
    Glyph{U'A', 4, "0,6 0,1.5 1.5,0 2.5,0 4,1.5 4,6|0,3.5 4,3.5"},
    Glyph{U'B', 4, "0,3 3,3 4,4 4,5 3,6 0,6 0,0 2.8,0 3.8,1 3.8,2 2.8,3"},
    Glyph{U'C', 4, "4,0.6 3.4,0 1,0 0,1 0,5 1,6 3.4,6 4,5.4"},
    Glyph{U'D', 4, "0,0 2.8,0 4,1.2 4,4.8 2.8,6 0,6 0,0"},
    Glyph{U'E', 4, "4,0 0,0 0,6 4,6|0,3 3,3"},
    Glyph{U'F', 4, "4,0 0,0 0,6|0,3 3,3"},
    Glyph{U'G', 4, "4,0.8 3.2,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.2 2.2,3.2"},
    Glyph{U'H', 4, "0,0 0,6|4,0 4,6|0,3 4,3"},
    Glyph{U'I', 2, "1,0 1,6|0,0 2,0|0,6 2,6"},
    Glyph{U'J', 4, "4,0 4,5 3,6 1,6 0,5"},
    Glyph{U'K', 4, "0,0 0,6|4,0 0,4|1.33,2.67 4,6"},
    Glyph{U'L', 4, "0,0 0,6 4,6"},
    Glyph{U'M', 5, "0,6 0,0 2.5,3.5 5,0 5,6"},
    Glyph{U'N', 4, "0,6 0,0 4,6 4,0"},
    Glyph{U'O', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    Glyph{U'P', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
    Glyph{U'Q', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.4,4.4 4.2,6.2"},
    Glyph{U'R', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6"},
    Glyph{U'S', 4, "4,0.8 3.2,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 0.8,6 0,5.2"},
    Glyph{U'T', 4, "0,0 4,0|2,0 2,6"},
    Glyph{U'U', 4, "0,0 0,5 1,6 3,6 4,5 4,0"},
    Glyph{U'V', 4, "0,0 2,6 4,0"},
    Glyph{U'W', 5, "0,0 1.2,6 2.5,2.5 3.8,6 5,0"},
    Glyph{U'X', 4, "0,0 4,6|4,0 0,6"},
    Glyph{U'Y', 4, "0,0 2,3 4,0|2,3 2,6"},
    Glyph{U'Z', 4, "0,0 4,0 0,6 4,6"},
    Glyph{U'0', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|0.6,4.6 3.4,1.4"},
    Glyph{U'1', 3, "0.5,1 2,0 2,6|0.5,6 3,6"},
    Glyph{U'2', 4, "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    Glyph{U'3', 4, "0,1 1,0 3,0 4,1 4,2 3,3 1.5,3|3,3 4,4 4,5 3,6 1,6 0,5"},
    Glyph{U'4', 4, "3,6 3,0 0,4 4,4"},
    Glyph{U'5', 4, "4,0 0.3,0 0,3 3,3 4,4 4,5 3,6 0,6"},
    Glyph{U'6', 4, "3.5,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    Glyph{U'7', 4, "0,0 4,0 1.5,6"},
    Glyph{U'8', 4, "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    Glyph{U'9', 4, "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 0.5,6"},
    Glyph{U'#', 4, "1.4,0 0.8,6|3.2,0 2.6,6|0,2 4,2|0,4 4,4"},
    Glyph{U'\'', 1, "0.8,0 0.2,1.6"},
    Glyph{U'-', 3, "0,3 3,3"},
    Glyph{U'.', 0, "0,6 0,6"},
    Glyph{U'!', 0, "0,0 0,4|0,6 0,6"},
    Glyph{U':', 0, "0,2 0,2|0,5.5 0,5.5"},
    Glyph{U'/', 3, "0,6 3,0"},
    Glyph{U' ', 1.5, ""},
};

// The base must have an entry in glyphs, since glyph_of looks it up, and it alone sets the
// letter's width.
struct Accented {
    char32_t code;
    char32_t base;
    std::string_view strokes; // centred on x 0
};

// Negative y puts the mark above the cap line, so an accented letter reaches above the y given to
// the constructor: 2.2 units, or 22 pixels at unit 10.
constexpr std::string_view acute = "-0.5,-1 0.6,-2.2";
constexpr std::string_view umlaut = "-1,-1.4 -1,-1.4|1,-1.4 1,-1.4";
constexpr std::string_view double_acute = "-1.3,-1 -0.5,-2.2|0.5,-1 1.3,-2.2";

constexpr std::array accented = {
    Accented{U'\u00C1', U'A', acute},        Accented{U'\u00C9', U'E', acute},
    Accented{U'\u00CD', U'I', acute},        Accented{U'\u00D3', U'O', acute},
    Accented{U'\u00DA', U'U', acute},        Accented{U'\u00D6', U'O', umlaut},
    Accented{U'\u00DC', U'U', umlaut},       Accented{U'\u0150', U'O', double_acute},
    Accented{U'\u0170', U'U', double_acute},
};

constexpr float letter_gap = 1.5f;

const Glyph& glyph_of(char32_t c) {
    const auto g =
        std::find_if(glyphs.begin(), glyphs.end(), [c](const Glyph& x) { return x.code == c; });
    if (g == glyphs.end()) throw std::invalid_argument("the large font has no such letter");
    return *g;
}

float parse_number(std::string_view s) {
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text left over after the number is an error too: "1.5x" stops at the x, and an empty string
    // fails through ec.
    if (ec != std::errc{} || end != s.data() + s.size()) throw std::logic_error("bad stroke data");
    return v;
}

void add_strokes(std::vector<Segment>& out, std::string_view strokes, float ox, float oy,
                 float unit) {
    std::size_t start = 0;
    while (start < strokes.size()) {
        std::size_t bar = strokes.find('|', start);
        if (bar == std::string_view::npos) bar = strokes.size();
        const std::string_view line = strokes.substr(start, bar - start);
        std::vector<std::pair<float, float>> points;
        std::size_t p = 0;
        while (p < line.size()) {
            std::size_t space = line.find(' ', p);
            if (space == std::string_view::npos) space = line.size();
            const std::string_view pair = line.substr(p, space - p);
            const std::size_t comma = pair.find(',');
            points.emplace_back(ox + parse_number(pair.substr(0, comma)) * unit,
                                oy + parse_number(pair.substr(comma + 1)) * unit);
            p = space + 1;
        }
        // A polyline of n points gives n - 1 segments, so a lone point would draw nothing; a dot
        // is therefore written as the same point twice.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            out.push_back(
                {points[i].first, points[i].second, points[i + 1].first, points[i + 1].second});
        start = bar + 1;
    }
}

} // namespace

// Must use the same widths and gap as the constructor, or centred text shifts. "HI" at unit 10
// gives (4 + 1.5 + 2) * 10 = 75; empty text gives 0.
float StrokeText::width_of(std::u32string_view text, float unit) {
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto a = std::find_if(accented.begin(), accented.end(),
                                    [&](const Accented& x) { return x.code == text[i]; });
        w += glyph_of(a != accented.end() ? a->base : text[i]).width;
        if (i + 1 < text.size()) w += letter_gap;
    }
    return w * unit;
}

StrokeText::StrokeText(std::u32string_view text, float x, float y, float unit) {
    float pen = x;
    for (char32_t c : text) {
        const auto a = std::find_if(accented.begin(), accented.end(),
                                    [c](const Accented& x) { return x.code == c; });
        const Glyph& g = glyph_of(a != accented.end() ? a->base : c);
        add_strokes(segments_, g.strokes, pen, y, unit);
        // The mark's own x 0 goes to the middle of the base: for an I, 2 wide at unit 10, that is
        // 10 pixels right of the pen.
        if (a != accented.end())
            add_strokes(segments_, a->strokes, pen + g.width * unit / 2, y, unit);
        pen += (g.width + letter_gap) * unit;
    }
    // Text that is empty or just spaces has no strokes; a single dot at (x, y) gives measure and
    // nearest something to work on.
    if (segments_.empty()) segments_.push_back({x, y, x, y});
    measure();
}

StrokeText StrokeText::drawing(std::string_view strokes, float x, float y, float unit) {
    StrokeText shape;
    add_strokes(shape.segments_, strokes, x, y, unit);
    if (shape.segments_.empty()) throw std::invalid_argument("a drawing needs at least one stroke");
    shape.measure();
    return shape;
}

void StrokeText::measure() {
    left_ = top_ = std::numeric_limits<float>::max();
    // lowest, not min: min is the smallest positive float, so strokes wholly at negative
    // coordinates would get a wrong right or bottom edge.
    right_ = bottom_ = std::numeric_limits<float>::lowest();
    for (const Segment& s : segments_) {
        left_ = std::min({left_, s.x0, s.x1});
        right_ = std::max({right_, s.x0, s.x1});
        top_ = std::min({top_, s.y0, s.y1});
        bottom_ = std::max({bottom_, s.y0, s.y1});
    }
}

Nearest StrokeText::nearest(float px, float py) const {
    Nearest best{std::numeric_limits<float>::max(), 0, 0};
    for (const Segment& s : segments_) {
        const float sx = s.x1 - s.x0;
        const float sy = s.y1 - s.y0;
        const float len2 = sx * sx + sy * sy;
        // Position of the query's projection along the stroke. For a stroke from (0,0) to (10,0),
        // the query (4,3) gives 40 / 100 = 0.4 and distance 3. A dot has length 0 and takes t = 0
        // to avoid the division.
        float t = len2 > 0 ? ((px - s.x0) * sx + (py - s.y0) * sy) / len2 : 0;
        // Beyond an end, the end point itself is nearest: on the same stroke (13,4) gives 1.3, cut
        // to 1, and distance 5.
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = px - (s.x0 + t * sx);
        const float dy = py - (s.y0 + t * sy);
        const float d2 = dx * dx + dy * dy;
        // best.distance holds the square until the loop ends, which leaves one root to take.
        if (d2 < best.distance) best = {d2, dx, dy};
    }
    best.distance = std::sqrt(best.distance);
    return best;
}

} // namespace zq::pictures
