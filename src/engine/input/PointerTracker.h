#pragma once
// Turns "is the primary pointer held, and where" into the frame's PointerState, with the
// pressed/released edges worked out against the previous frame.
#include <vector>

#include "engine/World.h"

// Sets held, position and this frame's press/release edges.
void ApplyPointer(PointerState& pointer, bool held, const Vector2& position);

// The primary pointer from raw mouse and touch events. The first finger to touch the screen is
// the primary pointer until it lifts; the mouse counts only while no finger is primary. Every
// finger on the glass is also kept, in the order they landed, for two-finger gestures; they
// change nothing of the primary pointer.
class PrimaryPointer {
 public:
  void MouseButton(bool down, const Vector2& position);
  void MouseMove(const Vector2& position);
  void FingerDown(long long fingerId, const Vector2& position);
  void FingerMove(long long fingerId, const Vector2& position);
  void FingerUp(long long fingerId, const Vector2& position);
  // The pointer lost (window focus gone): nothing is held any more.
  void Cancel();

  bool held() const { return _mouseHeld || _fingerActive; }
  // Every finger down now, first landed first.
  const std::vector<Vector2>& fingers() const { return _fingerPositions; }
  Vector2 position() const { return _position; }
  // True when a press began and ended between two frames; the frame must still see it held once.
  bool TakeQuickTap();

 private:
  bool _mouseHeld = false;
  bool _fingerActive = false;
  long long _finger = 0;
  bool _quickTap = false;
  bool _pressSeenThisFrame = false;
  Vector2 _position{0.0f};
  std::vector<long long> _fingerIds;      // every finger down, first landed first
  std::vector<Vector2> _fingerPositions;  // theirs, in the same order
};
