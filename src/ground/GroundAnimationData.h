#pragma once
// One growing dig: a press centre whose radius grows from RadiusStart to RadiusMax over
// MaxDuration seconds, pressing the same blocks every frame until it reaches its full size.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class Ground;

class GroundAnimationData {
 public:
  std::vector<Handle<Ground>> GroundsToCheck;  // fixed when the dig starts; a destroyed block is skipped
  Vector3 Point{0.0f};                         // press centre, world space
  float RadiusStart = 0.0f;
  float RadiusMax = 0.0f;
  float MaxDuration = 0.0f;
  bool isFinished = false;

  // Advances the dig by dt and presses its blocks, appending removed-triangle positions.
  void Update(float dt, std::vector<Vector3>& outPosList);

 private:
  float currentDuration = 0.0f;
};
