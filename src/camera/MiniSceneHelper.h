#pragma once
// A part of a level hidden at the start that scene events can switch on and off, with fixed
// viewpoints the main camera can glide or jump into.
#include <functional>
#include <vector>

#include "engine/Component.h"

class MiniSceneHelper : public Component {
 public:
  static void Reflect(TypeBuilder<MiniSceneHelper>& t);

  std::vector<Handle<GameObject>> CameraPositions;  // set per scene

  void StartScene();
  void StopScene();
  // Attaches the main camera to viewpoint `position` and moves it there over `time` seconds
  // (at once when time <= 0), then calls `callback` (may be empty).
  void SetCamera(int position, float time, std::function<void()> callback);
};
