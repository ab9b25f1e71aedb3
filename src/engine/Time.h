#pragma once
// Game time, read through the current World. Scaled time drives gameplay; unscaled time is the
// wall clock (in headless runs, the fixed frame step unscaled).
#include <cstdint>

struct TimeState {
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // unscaled seconds since start
  double fixedTime = 0.0;          // scaled seconds of physics steps done
  double levelLoadTime = 0.0;      // scaled time when the last scene loaded in Single mode came to life
  float deltaTime = 0.0f;          // scaled step of this frame
  float unscaledDeltaTime = 0.0f;  // unscaled step of this frame
  float fixedDeltaTime = 0.02f;    // physics step
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // longest frame step the game sees
  int64_t frameCount = 0;
  int targetFrameRate = -1;        // -1: as fast as the display allows
  bool inFixedStep = false;
};

namespace Time {
// The frame step, or the physics step while inside FixedUpdate.
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float step);
float time();
float unscaledTime();
float realtimeSinceStartup();
// Scaled seconds since the last scene loaded in Single mode (the level) came to life.
float timeSinceLevelLoad();
float timeScale();
void SetTimeScale(float scale);
int64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time
