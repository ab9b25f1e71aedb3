#include "engine/Tween.h"

// tweeny's headers use the fixed-width integers without including them.
#include <cstdint>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"

namespace {
// Calls f with tweeny's easing for `ease`.
template <class F>
auto WithEasing(Ease ease, F&& f) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return f(E::linear);
    case Ease::InSine: return f(E::sinusoidalIn);
    case Ease::OutSine: return f(E::sinusoidalOut);
    case Ease::InOutSine: return f(E::sinusoidalInOut);
    case Ease::InQuad: return f(E::quadraticIn);
    case Ease::OutQuad: return f(E::quadraticOut);
    case Ease::InOutQuad: return f(E::quadraticInOut);
    case Ease::InCubic: return f(E::cubicIn);
    case Ease::OutCubic: return f(E::cubicOut);
    case Ease::InOutCubic: return f(E::cubicInOut);
    case Ease::InQuart: return f(E::quarticIn);
    case Ease::OutQuart: return f(E::quarticOut);
    case Ease::InOutQuart: return f(E::quarticInOut);
    case Ease::InQuint: return f(E::quinticIn);
    case Ease::OutQuint: return f(E::quinticOut);
    case Ease::InOutQuint: return f(E::quinticInOut);
    case Ease::InExpo: return f(E::exponentialIn);
    case Ease::OutExpo: return f(E::exponentialOut);
    case Ease::InOutExpo: return f(E::exponentialInOut);
    case Ease::InCirc: return f(E::circularIn);
    case Ease::OutCirc: return f(E::circularOut);
    case Ease::InOutCirc: return f(E::circularInOut);
    case Ease::InElastic: return f(E::elasticIn);
    case Ease::OutElastic: return f(E::elasticOut);
    case Ease::InOutElastic: return f(E::elasticInOut);
    case Ease::InBack: return f(E::backIn);
    case Ease::OutBack: return f(E::backOut);
    case Ease::InOutBack: return f(E::backInOut);
    case Ease::InBounce: return f(E::bounceIn);
    case Ease::OutBounce: return f(E::bounceOut);
    case Ease::InOutBounce: return f(E::bounceInOut);
  }
  return f(E::linear);  // a value no file may give (the field's bounds refuse it)
}

// tweeny keeps each point's duration in 16 bits: steps are weighted within this many units, and
// the sequence's own clock turns seconds into progress.
constexpr float kWeightUnits = 60000.0f;
}  // namespace

float Tween::Evaluate(Ease ease, float x) {
  x = Math::Clamp01(x);
  return WithEasing(ease, [x](auto easing) { return easing.run(x, 0.0f, 1.0f); });
}

struct TweenSequence::Track {
  tweeny::tween<float, float, float> tween;
};

TweenSequence::TweenSequence() = default;
TweenSequence::~TweenSequence() = default;
TweenSequence::TweenSequence(TweenSequence&&) noexcept = default;
TweenSequence& TweenSequence::operator=(TweenSequence&&) noexcept = default;

TweenSequence& TweenSequence::AppendRotate(const Vector3& degrees, float seconds, Ease ease) {
  _steps.push_back({degrees, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f, ease});
  return *this;
}

TweenSequence& TweenSequence::SetLoops(int loops) {
  _loops = loops < 0 ? kEndless : std::max(loops, 1);
  return *this;
}

float TweenSequence::duration() const {
  float total = 0;
  for (const Step& s : _steps) total += s.seconds;
  return total;
}

void TweenSequence::Play(GameObject& target) {
  _target = &target;
  _startRotation = target.transform().localRotation();
  _time = 0;
  _completedLoops = 0;
  _angles = Vector3(0.0f);
  _playing = !_steps.empty();
  if (!_playing) return;
  float longest = 0;
  for (const Step& s : _steps) longest = std::max(longest, s.seconds);
  auto tween = tweeny::from(0.0f, 0.0f, 0.0f);
  Vector3 sum(0.0f);
  for (const Step& s : _steps) {
    sum += s.degrees;
    // A step of no time still gets one unit, so tweeny never divides by a zero duration.
    float weight = longest > 0 ? std::round(s.seconds / longest * kWeightUnits) : 1.0f;
    tween.to(sum.x, sum.y, sum.z).during(static_cast<uint16_t>(std::clamp(weight, 1.0f, kWeightUnits)));
    WithEasing(s.ease, [&tween](auto easing) { tween.via(easing); });
  }
  _track = std::make_unique<Track>(Track{std::move(tween)});
}

bool TweenSequence::Update(float dt) {
  if (!_playing) return false;
  if (!_target) return _playing = false;
  const float length = duration();
  if (!(length > 0.0f)) {
    // Nothing to spread the turn over: it happens at once, and looping it would spin in place.
    Pose(length);
    return _playing = false;
  }
  _time += dt > 0.0f ? dt : 0.0f;  // also a NaN step
  if (_time >= length) {
    // Passes counted in double: a pass far shorter than a frame must not overflow the count.
    const double passes = std::floor(static_cast<double>(_time) / length);
    const double done = static_cast<double>(_completedLoops) + passes;
    if (_loops != kEndless && done >= _loops) {
      _completedLoops = _loops;
      Pose(length);
      return _playing = false;
    }
    _completedLoops = static_cast<int>(std::min(done, static_cast<double>(std::numeric_limits<int>::max())));
    _time = std::fmod(_time, length);
  }
  Pose(_time);
  return true;
}

void TweenSequence::Pose(float passTime) {
  const float length = duration();
  float progress = length > 0 ? Math::Clamp01(passTime / length) : 1.0f;
  const auto& values = _track->tween.seek(progress, true);
  _angles = Vector3(values[0], values[1], values[2]);
  if (GameObject* target = _target.Get()) target->transform().SetLocalRotation(_startRotation * Math::Euler(_angles));
}
