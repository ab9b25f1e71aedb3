/*
 * Maps a progress fraction to an eased one, either through a named function or through the
 * selector. Inputs are not clamped.
 */
#include "core/EasingsHelper.h"

#include <cmath>

#include "engine/Math.h"

namespace EasingsHelper {
float EaseValue(float x, EaseType ease) {
  switch (ease) {
    case EaseType::easeInOutSine: return easeInOutSine(x);
    case EaseType::easeOutBounce: return easeOutBounce(x);
    case EaseType::easeOutElastic: return easeOutElastic(x);
    case EaseType::easeNone: break;
  }
  // Reached by easeNone and by a value outside the enum.
  return x;
}

float easeInOutSine(float x) { return (std::cos(Math::PI * x) - 1.0f) * -0.5f; }

float easeOutBounce(float x) {
  const float n = 7.5625f;
  const float d = 2.75f;
  if (x < 1.0f / d) return n * x * x;
  if (x < 2.0f / d) {
    // Shifts x to the middle of this bounce: x = 0.5 becomes about -0.045, giving 0.0156 + 0.75 =
    // 0.7656.
    x -= 1.5f / d;
    return n * x * x + 0.75f;
  }
  // The last breakpoint is compared in double precision: the float nearest 0.9090909 stays on
  // the third bounce.
  if (static_cast<double>(x) < 2.5 / static_cast<double>(d)) {
    x -= 2.25f / d;
    return n * x * x + 0.9375f;
  }
  x -= 2.625f / d;
  return n * x * x + 0.984375f;
}

float easeOutElastic(float x) {
  const float c4 = 2.0f * Math::PI / 3.0f;
  // At x = 0 the sine is -1, so the result is 0; at x = 1 it is about 1.0005.
  return std::pow(2.0f, -10.0f * x) * std::sin((x * 10.0f - 0.75f) * c4) + 1.0f;
}
}  // namespace EasingsHelper
