// Game time, read through the current World.
#include <cassert>

#include "engine/Time.h"
#include "engine/World.h"

namespace Time {
float deltaTime() {
  const TimeState& t = World::Current().time;
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() { return World::Current().time.unscaledDeltaTime; }
float fixedDeltaTime() { return World::Current().time.fixedDeltaTime; }
void SetFixedDeltaTime(float step) {
  assert(step > 0.0f && "Time::SetFixedDeltaTime: the physics step must be positive (0.02 s by default)");
  World::Current().time.fixedDeltaTime = step;
}
// Picks its clock by the same flag as deltaTime(), so time and step belong together inside and
// outside a physics step.
float time() {
  const TimeState& t = World::Current().time;
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float unscaledTime() { return static_cast<float>(World::Current().time.unscaledTime); }
// Reads the same stored value as unscaledTime(), not a clock of its own.
float realtimeSinceStartup() { return static_cast<float>(World::Current().time.unscaledTime); }
float timeSinceLevelLoad() {
  const TimeState& t = World::Current().time;
  // Subtracts in double and narrows last. With a level loaded at 100000 s, a time of 100000.02
  // gives about 0.02; floats that large are 0.0078 apart, so narrowing first would lose the
  // fraction.
  return static_cast<float>((t.inFixedStep ? t.fixedTime : t.time) - t.levelLoadTime);
}
float timeScale() { return World::Current().time.timeScale; }
void SetTimeScale(float scale) { World::Current().time.timeScale = scale; }
int64_t frameCount() { return World::Current().time.frameCount; }
int targetFrameRate() { return World::Current().time.targetFrameRate; }
void SetTargetFrameRate(int fps) { World::Current().time.targetFrameRate = fps; }
}  // namespace Time
