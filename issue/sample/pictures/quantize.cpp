/*
 * Turns a canvas into palette indices in stages: a histogram of six-bit colours, a median cut into
 * boxes, k-means to settle their means, rounding to palette entries, then a nearest-entry lookup
 * per pixel with optional error diffusion. Boxes are index ranges into the shared vector of bins,
 * so the cut may reorder bins only inside the box it splits. The cut, the k-means and the lookup
 * use the same channel weights, on levels from 0 to 63.
 */
#include "issue/sample/pictures/quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zq::pictures {
namespace {

// Green counts most to the eye, blue least.
constexpr std::array<float, 3> channel_weight = {3.0f, 4.0f, 2.0f};

int to_level(float v) {
    return static_cast<int>(std::lround(clamp01(v) * 63.0f));
}

// Packs three levels into 18 bits, so each must lie in 0 to 63; (1, 2, 3) gives 4096 + 128 + 3 =
// 4227. Tables indexed by it need 1 << 18 entries.
int key_of(int r, int g, int b) {
    return (r << 12) | (g << 6) | b;
}

struct Bin {
    std::array<int, 3> level;
    std::uint32_t count;
};

// A half-open range of bins and its weighted squared error about its mean. Together the boxes
// cover all bins without overlap.
struct Box {
    std::size_t begin, end;
    double error;
};

struct Centroid {
    std::array<float, 3> level;
};

float distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    float sum = 0;
    for (int c = 0; c < 3; ++c) sum += channel_weight[c] * (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

std::array<float, 3> levels_of(const Bin& bin) {
    return {static_cast<float>(bin.level[0]), static_cast<float>(bin.level[1]),
            static_cast<float>(bin.level[2])};
}

std::vector<Bin> histogram(const Canvas& canvas) {
    std::vector<std::uint32_t> counts(1 << 18, 0);
    for (const Rgb& p : canvas.pixels())
        ++counts[key_of(to_level(p.r), to_level(p.g), to_level(p.b))];
    std::vector<Bin> bins;
    for (int key = 0; key < (1 << 18); ++key)
        if (counts[key] != 0) bins.push_back({{key >> 12, (key >> 6) & 63, key & 63}, counts[key]});
    return bins;
}

Centroid mean_of(const std::vector<Bin>& bins, std::size_t begin, std::size_t end) {
    std::array<double, 3> sum{};
    double weight = 0;
    for (std::size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(bins[i].level[c]) * bins[i].count;
        weight += bins[i].count;
    }
    return {{static_cast<float>(sum[0] / weight), static_cast<float>(sum[1] / weight),
             static_cast<float>(sum[2] / weight)}};
}

// A single bin returns exactly 0, which keeps median_cut from trying to split it.
double error_of(const std::vector<Bin>& bins, std::size_t begin, std::size_t end) {
    if (end - begin < 2) return 0;
    const Centroid m = mean_of(bins, begin, end);
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i)
        sum += distance(levels_of(bins[i]), m.level) * bins[i].count;
    return sum;
}

// Splits the box of largest error at the weighted median of its widest channel.
std::vector<Centroid> median_cut(std::vector<Bin>& bins, int colours) {
    std::vector<Box> boxes{{0, bins.size(), error_of(bins, 0, bins.size())}};
    while (static_cast<int>(boxes.size()) < colours) {
        const auto worst =
            std::max_element(boxes.begin(), boxes.end(),
                             [](const Box& a, const Box& b) { return a.error < b.error; });
        // With no error left in any box, the canvas has no more colours to separate and the
        // palette stays shorter than asked for.
        if (worst->error <= 0) break;
        // A copy, because *worst is overwritten below before box.end is needed for the second
        // half.
        const Box box = *worst;
        std::array<double, 3> spread{};
        for (int c = 0; c < 3; ++c) {
            int lo = 63, hi = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, bins[i].level[c]);
                hi = std::max(hi, bins[i].level[c]);
            }
            // distance weights squared differences, so a plain range takes the weight's root: a
            // range of 10 counts as 17.3 in red, 20 in green and 14.1 in blue.
            spread[c] = (hi - lo) * std::sqrt(channel_weight[c]);
        }
        const int axis =
            static_cast<int>(std::max_element(spread.begin(), spread.end()) - spread.begin());
        std::sort(bins.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  bins.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [axis](const Bin& a, const Bin& b) {
                      if (a.level[axis] != b.level[axis]) return a.level[axis] < b.level[axis];
                      // Breaking ties by key makes the order complete, so the cut does not depend
                      // on how the library sorts equal elements.
                      return key_of(a.level[0], a.level[1], a.level[2]) <
                             key_of(b.level[0], b.level[1], b.level[2]);
                  });
        double total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += bins[i].count;
        double running = 0;
        std::size_t cut = box.begin + 1;
        // Stopping one bin early leaves the right half at least one bin. Counts of 5, 1, 1, 3 are
        // cut after the first bin; 1, 1, 8 after the second.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            running += bins[i].count;
            cut = i + 1;
            if (running >= total / 2) break;
        }
        *worst = {box.begin, cut, error_of(bins, box.begin, cut)};
        // Must follow the write to *worst, since push_back can reallocate and invalidate that
        // iterator.
        boxes.push_back({cut, box.end, error_of(bins, cut, box.end)});
    }
    std::vector<Centroid> centroids;
    for (const Box& box : boxes) centroids.push_back(mean_of(bins, box.begin, box.end));
    return centroids;
}

std::size_t nearest(const std::vector<Centroid>& centroids, const std::array<float, 3>& level) {
    std::size_t best = 0;
    float best_distance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < centroids.size(); ++i) {
        const float d = distance(centroids[i].level, level);
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

// A few rounds of k-means over the histogram settle the median cut's boxes.
void refine(const std::vector<Bin>& bins, std::vector<Centroid>& centroids) {
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        // Holds three weighted channel sums and the pixel count for each centroid. Centroids move
        // only after all bins are assigned, and one that attracts none stays where it is, which
        // avoids a division by zero.
        std::vector<std::array<double, 4>> sums(centroids.size(), {0, 0, 0, 0});
        for (const Bin& bin : bins) {
            auto& s = sums[nearest(centroids, levels_of(bin))];
            for (int c = 0; c < 3; ++c) s[c] += static_cast<double>(bin.level[c]) * bin.count;
            s[3] += bin.count;
        }
        for (std::size_t i = 0; i < centroids.size(); ++i)
            if (sums[i][3] > 0)
                for (int c = 0; c < 3; ++c)
                    centroids[i].level[c] = static_cast<float>(sums[i][c] / sums[i][3]);
    }
}

} // namespace

Quantized quantize(const Canvas& canvas, QuantizeOptions options) {
    if (options.colours < 1 || options.colours > 256)
        throw std::invalid_argument("a palette holds 1 to 256 colours");
    std::vector<Bin> bins = histogram(canvas);
    std::vector<Centroid> centroids = median_cut(bins, options.colours);
    refine(bins, centroids);

    Quantized result;
    // The palette entries as floats, so matching and error use the colours really stored rather
    // than the fractional means.
    std::vector<Centroid> rounded;
    for (const Centroid& c : centroids) {
        const Rgb6 entry{static_cast<std::uint8_t>(std::lround(c.level[0])),
                         static_cast<std::uint8_t>(std::lround(c.level[1])),
                         static_cast<std::uint8_t>(std::lround(c.level[2]))};
        result.palette.push_back(entry);
        rounded.push_back({{static_cast<float>(entry.r), static_cast<float>(entry.g),
                            static_cast<float>(entry.b)}});
    }

    // Floyd-Steinberg error diffusion over the canvas, with a cache of nearest entries per level.
    const int w = canvas.width();
    const int h = canvas.height();
    // Minus one marks a key not yet looked up. A cached entry stays valid because the palette no
    // longer changes.
    std::vector<std::int16_t> cache(1 << 18, -1);
    // Two rows of w + 2 cells, reused by the parity of the row. The extra cell at each end takes
    // the spill for x = -1 and x = w, so the edges need no test.
    std::vector<std::array<float, 3>> error(static_cast<std::size_t>(w) * 2 + 4, {0, 0, 0});
    auto row_error = [&](int row, int x) -> std::array<float, 3>& {
        return error[static_cast<std::size_t>((row & 1) * (w + 2) + x + 1)];
    };
    result.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Clears the next row before anything spills into it; its slot last served row y - 1.
        for (int x = -1; x <= w; ++x) row_error(y + 1, x) = {0, 0, 0};
        for (int x = 0; x < w; ++x) {
            const Rgb p = canvas.at(x, y);
            const std::array<float, 3>& e = row_error(y, x);
            std::array<float, 3> want = {p.r * 63.0f + e[0], p.g * 63.0f + e[1],
                                         p.b * 63.0f + e[2]};
            // Carried error can push a level out of range, which would give a key outside the
            // cache.
            for (float& v : want) v = std::isfinite(v) ? std::clamp(v, 0.0f, 63.0f) : 0.0f;
            const int key = key_of(static_cast<int>(std::lround(want[0])),
                                   static_cast<int>(std::lround(want[1])),
                                   static_cast<int>(std::lround(want[2])));
            if (cache[key] < 0)
                cache[key] = static_cast<std::int16_t>(nearest(
                    rounded, {static_cast<float>(key >> 12), static_cast<float>((key >> 6) & 63),
                              static_cast<float>(key & 63)}));
            const auto index = static_cast<std::size_t>(cache[key]);
            result.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                           static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index);
            if (options.dither <= 0) continue;
            for (int c = 0; c < 3; ++c) {
                // With want 20, entry 16 and dither 0.5 the spill is 2: 0.875 goes to the right,
                // and 0.375, 0.625 and 0.125 to the row below. The four shares add up to the whole
                // spill.
                const float spill = (want[c] - rounded[index].level[c]) * options.dither;
                row_error(y, x + 1)[c] += spill * 7 / 16;
                row_error(y + 1, x - 1)[c] += spill * 3 / 16;
                row_error(y + 1, x)[c] += spill * 5 / 16;
                row_error(y + 1, x + 1)[c] += spill * 1 / 16;
            }
        }
        for (int x = -1; x <= w; ++x) row_error(y, x) = {0, 0, 0};
    }
    return result;
}

IndexedImage to_indexed(const Canvas& canvas, QuantizeOptions options) {
    Quantized q = quantize(canvas, options);
    IndexedImage image{canvas.width(), canvas.height(), std::move(q.indices), {}};
    std::copy(q.palette.begin(), q.palette.end(), image.palette.begin());
    return image;
}

} // namespace zq::pictures
