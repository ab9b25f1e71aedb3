#pragma once
// Hands out the level's finish points one after another, cyclically.
#include <vector>

#include "core/BehaviourSingleton.h"

class FinishController : public BehaviourSingleton<FinishController> {
 public:
  static void Reflect(TypeBuilder<FinishController>& t);

  std::vector<Handle<GameObject>> points;  // set per scene, in order

  // The next finish point of the scene's controller.
  static Vector3 GetPoint();

 private:
  Vector3 GetNextPoint();
  int curIndex = 0;
};
