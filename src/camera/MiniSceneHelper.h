#pragma once
// A part of a level hidden at the start that scene events can switch on and off, with fixed
// viewpoints the main camera can glide or jump into. The camera is parented to whichever
// viewpoint was picked last, and while parented there the rig keeps its hands off it.
#include <functional>
#include <vector>

#include "engine/Component.h"

template <class T>
class TypeBuilder;

class MiniSceneHelper : public Component {
 public:
  static void Reflect(TypeBuilder<MiniSceneHelper>& t);

  std::vector<Handle<GameObject>> CameraPositions;  // set per scene

  // Shows the mini scene.
  void StartScene();
  // Hides the mini scene (a move under way stops with it).
  void StopScene();
  // Attaches the main camera to viewpoint `position` and moves it there over `time` seconds
  // (at once when time <= 0), then calls `callback` (may be empty). A later call does not
  // cancel a move under way.
  void SetCamera(int position, float time, std::function<void()> callback);

 protected:
  void Start() override;

 private:
  Routine MoveRoutine(Handle<GameObject> camera, float time, std::function<void()> callback);
};
