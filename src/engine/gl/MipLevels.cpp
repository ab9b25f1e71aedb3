/*
 * Halves an RGBA image again and again until one pixel is left, each level computed from the one
 * before. For each step TapsAlong works out once per column and once per row which source texels
 * to mix, and SmallerLevels then blends four texels per channel with Lerp, first along x and then
 * along y.
 */
#include "engine/gl/MipLevels.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// Where a pixel of the smaller level samples along one axis: the first source texel and the
// weight of the next one, in 256ths.
struct Tap {
  int first = 0;
  int weight = 0;
};

std::vector<Tap> TapsAlong(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    double at = (i + 0.5) * from / to - 0.5;
    int first = static_cast<int>(std::floor(at));
    int weight = static_cast<int>(std::lround((at - first) * 256.0));
    // A fraction that rounds up to a whole texel becomes the next texel with no weight.
    if (weight == 256) ++first, weight = 0;
    first = std::clamp(first, 0, from - 1);
    // The last texel has no neighbour to blend with.
    taps[static_cast<size_t>(i)] = {first, first + 1 < from ? weight : 0};
  }
  return taps;
}

// Adding 128 rounds to nearest: halfway from 10 to 20 is 10 + (1408 >> 8) = 15.
int Lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }
}  // namespace

std::vector<MipLevel> SmallerLevels(int width, int height, const std::vector<unsigned char>& pixels) {
  assert(width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4);
  std::vector<MipLevel> levels;
  const std::vector<unsigned char>* above = &pixels;
  int w = width, h = height;
  while (w > 1 || h > 1) {
    MipLevel next;
    next.width = std::max(1, w / 2);
    next.height = std::max(1, h / 2);
    next.pixels.resize(static_cast<size_t>(next.width) * next.height * 4);
    const std::vector<Tap> xs = TapsAlong(w, next.width), ys = TapsAlong(h, next.height);
    const std::vector<unsigned char>& src = *above;
    auto at = [&](int x, int y, int c) { return int(src[(static_cast<size_t>(y) * w + x) * 4 + c]); };
    for (int y = 0; y < next.height; ++y) {
      const Tap ty = ys[static_cast<size_t>(y)];
      const int y1 = std::min(ty.first + 1, h - 1);
      for (int x = 0; x < next.width; ++x) {
        const Tap tx = xs[static_cast<size_t>(x)];
        const int x1 = std::min(tx.first + 1, w - 1);
        for (int c = 0; c < 4; ++c) {
          int low = Lerp(at(tx.first, ty.first, c), at(x1, ty.first, c), tx.weight);
          int high = Lerp(at(tx.first, y1, c), at(x1, y1, c), tx.weight);
          next.pixels[(static_cast<size_t>(y) * next.width + x) * 4 + c] = static_cast<unsigned char>(Lerp(low, high, ty.weight));
        }
      }
    }
    levels.push_back(std::move(next));
    // Set again after each push, because a growing vector may move the level it pointed to.
    above = &levels.back().pixels;
    w = levels.back().width;
    h = levels.back().height;
  }
  return levels;
}
