/*
 * Limits each screen inset to between zero and a quarter of its side: 300 on a side 1000 long
 * becomes 250.
 */
#include "engine/ScreenInsets.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp(float inset, float side) {
  if (!std::isfinite(inset) || inset <= 0.0f || !std::isfinite(side) || side <= 0.0f) return 0.0f;
  return std::min(inset, side * 0.25f);
}
}  // namespace

ScreenInsets ScreenInsets::ClampedTo(const Vector2& screen) const {
  return {Clamp(left, screen.x), Clamp(top, screen.y), Clamp(right, screen.x), Clamp(bottom, screen.y)};
}
