#pragma once
// Three easing functions on 0..1 and a selector over them.

enum class EaseType { easeNone = 0, easeInOutSine = 1, easeOutBounce = 2, easeOutElastic = 3 };

namespace EasingsHelper {
// The eased value of x; x itself for easeNone.
float EaseValue(float x, EaseType ease);
float easeInOutSine(float x);
// Four parabolic bounces, each shorter than the last; they meet at 1, 2 and 2.5 (units of 1/2.75).
float easeOutBounce(float x);
// Overshoots and settles; slightly above 1 at x = 1 (no end clamping).
float easeOutElastic(float x);
}  // namespace EasingsHelper
