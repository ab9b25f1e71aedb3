#pragma once
// An authored curve: keys with in/out tangents, Hermite between keys, clamped outside.
#include <vector>

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // The value at `time`; the first or last key's value outside their range, 0 with no keys.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return _keys; }
  void AddKey(const Keyframe& key);
  int length() const { return static_cast<int>(_keys.size()); }

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat-tangent S curve from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

 private:
  std::vector<Keyframe> _keys;  // sorted by time
};
