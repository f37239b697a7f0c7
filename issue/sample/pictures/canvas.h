#pragma once
// A true-colour drawing surface; pictures are painted here and reduced to 256 colours at the end.
#include "issue/sample/pictures/colour.h"

#include <vector>

namespace zq::pictures {

class Canvas {
  public:
    Canvas(int width, int height, Rgb fill = {})
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb& at(int x, int y) { return pixels_[index(x, y)]; }
    const Rgb& at(int x, int y) const { return pixels_[index(x, y)]; }

    // Blends c over the pixel with coverage alpha; pixels outside are ignored.
    void blend(int x, int y, Rgb c, float alpha) {
        if (contains(x, y)) at(x, y) = mix(at(x, y), c, clamp01(alpha));
    }

    const std::vector<Rgb>& pixels() const { return pixels_; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

} // namespace zq::pictures
