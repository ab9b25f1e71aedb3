/*
 * Mouse and finger events update one position and held state, and ApplyPointer compares a frame's
 * held value with the last to find the edges. A press released before the next TakeQuickTap call
 * leaves no trace in held(), so it is latched for that call.
 */
#include "engine/input/PointerTracker.h"

#include <algorithm>

void ApplyPointer(PointerState& pointer, bool held, const Vector2& position) {
  // Both edges need the old held value, so they come before it is overwritten.
  pointer.pressedThisFrame = held && !pointer.held;
  pointer.releasedThisFrame = !held && pointer.held;
  pointer.held = held;
  pointer.position = position;
}

void PrimaryPointer::MouseButton(bool down, const Vector2& position) {
  if (_fingerActive) return;
  _position = position;
  if (down && !_mouseHeld) _pressSeenThisFrame = true;
  if (!down && _mouseHeld && _pressSeenThisFrame) _quickTap = true;
  _mouseHeld = down;
}

void PrimaryPointer::MouseMove(const Vector2& position) {
  if (!_fingerActive) _position = position;
}

void PrimaryPointer::FingerDown(long long fingerId, const Vector2& position) {
  if (std::find(_fingerIds.begin(), _fingerIds.end(), fingerId) == _fingerIds.end()) {
    _fingerIds.push_back(fingerId);
    _fingerPositions.push_back(position);
  }
  if (_fingerActive) return;
  _fingerActive = true;
  // Mouse events are ignored while a finger is primary, so a button released meanwhile would
  // otherwise still count as held after the finger lifts.
  _mouseHeld = false;
  _finger = fingerId;
  _position = position;
  _pressSeenThisFrame = true;
}

void PrimaryPointer::FingerMove(long long fingerId, const Vector2& position) {
  for (size_t i = 0; i < _fingerIds.size(); ++i)
    if (_fingerIds[i] == fingerId) _fingerPositions[i] = position;
  if (_fingerActive && fingerId == _finger) _position = position;
}

void PrimaryPointer::FingerUp(long long fingerId, const Vector2& position) {
  for (size_t i = 0; i < _fingerIds.size(); ++i)
    if (_fingerIds[i] == fingerId) {
      _fingerIds.erase(_fingerIds.begin() + static_cast<long>(i));
      _fingerPositions.erase(_fingerPositions.begin() + static_cast<long>(i));
      break;
    }
  // Other fingers still down are not promoted when the primary lifts; the next FingerDown takes
  // over.
  if (!_fingerActive || fingerId != _finger) return;
  _position = position;
  _fingerActive = false;
  if (_pressSeenThisFrame) _quickTap = true;
}

void PrimaryPointer::Cancel() {
  _fingerIds.clear();
  _fingerPositions.clear();
  _mouseHeld = false;
  _fingerActive = false;
  _quickTap = false;
}

bool PrimaryPointer::TakeQuickTap() {
  bool tap = _quickTap;
  _quickTap = false;
  // Marks the frame boundary: a press seen before this call and released after it is no quick tap.
  _pressSeenThisFrame = false;
  return tap;
}
