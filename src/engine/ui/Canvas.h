#pragma once
// The root of a screen overlay. Everything under it is laid out in canvas units that scale with
// the screen: the reference resolution maps onto the screen, matching its width, its height or a
// blend (0 = width, 1 = height). Canvases draw in increasing sortingOrder, over the 3D scene.
#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

class Canvas : public Component {
 public:
  Canvas() { JoinRoster(RosterOf<Canvas>()); }  // the renderer and lookups find it without a scan
  static void Reflect(TypeBuilder<Canvas>& t);
  Vector2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFactor(const Vector2& screen) const;
};
