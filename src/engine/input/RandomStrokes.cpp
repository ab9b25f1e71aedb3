/*
 * Produces an endless alternation of strokes and pauses, one frame per call to Next. Position and
 * direction are kept as screen fractions and turned into pixels on return.
 */
#include "engine/input/RandomStrokes.h"

#include <algorithm>
#include <cmath>

RandomStrokes::RandomStrokes(uint32_t seed) : _state(0x9E3779B97F4A7C15ull ^ seed) {}

float RandomStrokes::Unit() {
  // splitmix64: small, and the same sequence on every platform.
  uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result never rounds up to 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

InputFrame RandomStrokes::Next(const Vector2& screen) {
  if (_framesLeft <= 0) {
    _held = !_held;
    if (_held) {
      _position = Vector2(Unit(), Unit());
      float angle = Unit() * 6.2831853f;
      // 0.002 to 0.008 of the screen a frame: 2 to 8 pixels along a 1000 pixel side.
      float speed = 0.002f + Unit() * 0.006f;
      _direction = Vector2(std::cos(angle), std::sin(angle)) * speed;
      // 10 to 89 frames; a pause lasts 5 to 44.
      _framesLeft = 10 + static_cast<int>(Unit() * 80.0f);
    } else {
      _framesLeft = 5 + static_cast<int>(Unit() * 40.0f);
    }
  }
  --_framesLeft;
  if (_held) {
    _position += _direction;
    _position.x = std::clamp(_position.x, 0.0f, 1.0f);
    _position.y = std::clamp(_position.y, 0.0f, 1.0f);
  }
  InputFrame f;
  f.held = _held;
  f.position = _position * screen;
  return f;
}
