#pragma once
// How far a timed camera move has come, counted in frame steps. Float frame steps sum a hair
// short of whole seconds (sixty steps of 1/60 s make 0.99999994 s), so a move counts as done
// within a millionth of its length, or a one-second move at 60 fps would need a 61st frame.
#include <algorithm>

class FrameProgress {
 public:
  explicit FrameProgress(float totalSeconds) : _total(totalSeconds) {}

  // Adds one frame's step.
  void Advance(float deltaTime) { _elapsed += deltaTime; }
  bool Done() const { return !(_elapsed < _total * (1.0 - 1e-6)); }
  // Elapsed over total, 0..1 (1 when done).
  float Fraction() const { return Done() ? 1.0f : static_cast<float>(std::clamp(_elapsed / _total, 0.0, 1.0)); }

 private:
  double _total;
  double _elapsed = 0.0;
};
