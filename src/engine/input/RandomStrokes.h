#pragma once
// A pointer that digs at random, for long unattended runs: strokes that press somewhere on the
// screen, wander a few pixels a frame for a while, and let go for a short pause. Its own
// generator, seeded on its own, so it never draws from the game's random numbers.
#include <cstdint>

#include "engine/input/InputScript.h"

class RandomStrokes {
 public:
  explicit RandomStrokes(uint32_t seed);

  // The next frame's pointer on a screen of `screen` pixels (the run's own frame step).
  InputFrame Next(const Vector2& screen);

 private:
  // A number in [0, 1).
  float Unit();

  uint64_t _state;
  bool _held = false;
  int _framesLeft = 0;  // of the current stroke or pause
  Vector2 _position{0.0f};   // as a fraction of the screen
  Vector2 _direction{0.0f};  // fraction of the screen per frame
};
