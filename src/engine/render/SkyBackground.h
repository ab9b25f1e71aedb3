#pragma once
// The backdrop behind a level: a vertical gradient over the whole screen, optionally with stars.
#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

class SkyBackground : public Component {
 public:
  SkyBackground() { JoinRoster(RosterOf<SkyBackground>()); }  // the renderer and lookups find it without a scan
  static void Reflect(TypeBuilder<SkyBackground>& t);
  Color topColor{0.42f, 0.66f, 0.93f, 1.0f};
  Color bottomColor{0.82f, 0.91f, 0.98f, 1.0f};
  // Small dots scattered over the upper part of the sky (night levels).
  int starCount = 0;
  Color starColor{1.0f, 1.0f, 0.9f, 1.0f};
};
