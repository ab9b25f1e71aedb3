#include "ground/GroundAnimationData.h"

#include <cmath>

#include "ground/Ground.h"

void GroundAnimationData::Update(float dt, std::vector<Vector3>& outPosList) {
  currentDuration += dt;
  // A zero duration divides to infinity (or 0 / 0); either way the dig is full grown.
  float f = currentDuration / MaxDuration;
  f = std::isnan(f) ? 1.0f : Math::Clamp01(f);
  float r = RadiusStart + (RadiusMax - RadiusStart) * f;
  for (const Handle<Ground>& ground : GroundsToCheck)
    if (ground) ground->PressNow(Point, r, &outPosList);
  if (f >= 1.0f) {
    for (const Handle<Ground>& ground : GroundsToCheck)
      if (ground) ground->PressNow(Point, RadiusMax, &outPosList);
    isFinished = true;
  }
}
