/*
 * Computes a vector's angle from atan, corrected by the sign of x.
 */
#include "core/F.h"

#include <cmath>

#include "engine/Math.h"

namespace F {
float GetAngleOfVector(float usualX, float usualY) {
  if (usualX == 0.0f) return usualY < 0.0f ? 270.0f : 90.0f;
  float angle = std::atan(usualY / usualX) * Math::Rad2Deg;
  // For (-1, 1) atan gives -45, and adding 180 gives 135.
  return usualX < 0.0f ? angle + 180.0f : angle;
}
}  // namespace F
