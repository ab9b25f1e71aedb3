#pragma once
// How far a phone's own parts (a notch, rounded corners, the home bar) reach into each edge of
// the screen, in screen pixels. The platform sets them on the World beside the screen size;
// the UI lays elements marked SafeArea inside what they leave.
#include "engine/Math.h"

struct ScreenInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  // The insets fit for a screen of `screen` pixels: a value that is not a finite number or is
  // below zero counts as none, and none takes more than a quarter of its side (a system bar
  // never does; more is bad data, and the HUD keeps room).
  ScreenInsets ClampedTo(const Vector2& screen) const;
};
